#include "location/derived_paths.h"
#include "location/catalogue_from_map.h"
#include "location/catalogue_from_tree.h"

#include "test_support.h"

TEST(DerivedPaths, PathsDerivedFromTheFirstMods) {
    const struct {
        std::string path, modsRoot, mapsPattern;
    } cases[] = {{"D:\\mod\\", "ods\\", "ods\\mapmods\\maps\\*.*"},
                 {"D:\\Sim\\MODS\\STD\\com\\", "D:\\Sim\\Mods\\", "D:\\Sim\\Mods\\mapmods\\maps\\*.*"},
                 {"D:\\mods_old\\Sim\\MODS\\STD\\", "D:\\mods\\", "D:\\mods\\mapmods\\maps\\*.*"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DeriveModsRoot(c.path), c.modsRoot) << c.path;
        EXPECT_EQ(DeriveMapsPattern(c.path), c.mapsPattern) << c.path;
    }
    const std::string tail = "mods\\std\\com\\maddox\\il2\\objects\\";
    EXPECT_EQ(DeriveCatalogueFolderFromMap("D:\\Sim\\MODS\\MapMods\\maps\\*a.static"), "D:\\Sim\\" + tail);
    EXPECT_EQ(DeriveCatalogueFolderFromMap("D:\\Modding\\Sim\\MODS\\MapMods\\maps\\A\\*a"), "D:\\" + tail);
    EXPECT_EQ(DeriveCatalogueFolderFromMap("D:\\Sim\\Maps\\Fields\\*actors.static"), tail);
    EXPECT_EQ(DeriveCatalogueFolderFromMap("mods\\maps\\*actors.static"), tail);
}

namespace {

class TreeSearchTest : public ScratchTest {};

}  // namespace

// A folder that cannot be listed on the way up is passed over; when no folder holds the catalogue, the
// first such failure is the reason given beside "not found".
TEST_F(TreeSearchTest, AFolderThatCannotBeListedIsTheReasonWhenNothingIsFound) {
    const std::string objects = "Sim/mods/std/com/maddox/il2/objects/";
    const struct {
        std::string failList, start;
        bool found;
        std::string unread;  // relative to the scratch folder, "" for none
    } cases[] = {
        {"", "Sim/Deep", true, ""},
        {"Maddox", "Sim/Deep", false, "Sim/mods/std/com/maddox"},
        {"Deep", "Sim/Deep", true, ""},  // the start itself is listed: its failure is no reason once found
        {"Sim", "Sim/Deep", false, "Sim"}};
    for (const auto& c : cases) {
        Restart();
        Write(objects + "static.ini", "[buildings.House$A]\r\n");
        Write("Sim/Deep/readme.txt", "");
        SetFileFaults({.failList = c.failList});
        TreeFolders found;
        EXPECT_EQ(FindCatalogueInTree(Folder(c.start), found), c.found) << c.failList;
        EXPECT_EQ(found.catalogueFolder, c.found ? Folder(objects) : "") << c.failList;
        EXPECT_EQ(found.unread.path, c.unread.empty() ? "" : SystemPathOf(ProgramPathOf(Host(c.unread))))
            << c.failList;
        EXPECT_EQ(found.unread.reason, c.unread.empty() ? "" : InjectedReason) << c.failList;
    }
}
