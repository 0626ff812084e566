#include "maps/map_file.h"
#include "maps/missing_map_objects.h"

#include "commands/command_table.h"
#include "map_records.h"
#include "maps/all_maps.h"
#include "output/app_state.h"
#include "output/progress_list.h"
#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(MapFile, ByteTables) {
    EXPECT_EQ(MapTextOf("a\0b\0\0"s), "a b  ");
    EXPECT_EQ(MapTextOf("\x01x\ty\r\nz\x1f \x20!\"0AZaz_$."), "xyz!\"0AZaz_$.");
    EXPECT_EQ(MapTextOf("z{|}~\x7f\x80\xc4\xff!"), "z!");
    EXPECT_EQ(ValidationTextOf("\0a\x01 b\t\r\nc\x20!"s), "abc!");
    EXPECT_EQ(ValidationTextOf("{|}~\x7f\x80\xff"), "{|}~\x7f\x80\xff");
}

TEST(MapFile, NamesRunFromBuildToTheNextBlank) {
    const struct {
        std::string bytes;
        Strings names;
    } cases[] = {{"", {}},
                 {"\x05\0com.maddox.il2.objects.buildings.House$Kiosk\0\x01"s, {"buildings.House$Kiosk"}},
                 {"buildA\0buildB\0buildA\0"s, {"buildA", "buildB", "buildA"}},
                 {"buildings.House$Rebuild\0"s, {"buildings.House$Rebuild"}},
                 {"xxbuildA\0build\0\0build\0"s, {"buildA", "build", "build"}},
                 {"Buildings.House$A\0BUILD\0bUild\0buildings.House$a\0"s, {"buildings.House$a"}},
                 {"buil\tdings.Hou\r\nse$\xe4\x41 b{|}~\0"s, {"buildings.House$Ab"}},
                 // no blank ends the last: it may be cut short at the end of the prefix read
                 {"buildA\0buildB"s, {"buildA"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(ExtractMapObjectNames(MapTextOf(c.bytes)), c.names);
    }
}

TEST(MapFile, SelectionSplitsAtItsFirstStar) {
    const struct {
        std::string selection, folder, fileName;
    } cases[] = {{"C:\\m\\*actors.static", "C:\\m\\", "actors.static"}, {"C:\\m\\*", "C:\\m\\", ""},
                 {"*a*b", "", "a*b"}, {"C:\\m\\", "C:\\m\\", ""}, {"", "", ""}};
    for (const auto& c : cases) {
        std::string folder = "old", fileName = "old";
        SplitMapFileSelection(c.selection, folder, fileName);
        EXPECT_EQ(folder, c.folder) << c.selection;
        EXPECT_EQ(fileName, c.fileName) << c.selection;
    }
}

TEST(MapFile, FirstOrdinalOfEachNameCountsFromZero) {
    auto ordinals = [](const Strings& mapNames, const std::string& catalogue) {
        LineReader lines = LinesOf(catalogue);
        return FirstSectionOrdinals(mapNames, lines);
    };
    EXPECT_EQ(ordinals({"buiA", "buiB", "buia", "buiA", "buiC", "bui", "buiA "},
                       "[buiX]\r\n[buiA]\r\nMesh x\r\n[buiB]\r\n[Bui]\r\n[buiA]\r\n[bui]\r\n[bui A]\r\n"),
              std::vector<int>({1, 2, NotInCatalogue, 1, NotInCatalogue, 4, NotInCatalogue}));
    EXPECT_EQ(ordinals({"buiX"}, "[buiX]"), std::vector<int>({0}));
    EXPECT_EQ(ordinals({"buiA"}, ""), std::vector<int>({NotInCatalogue}));
}

class MapFileOnDiskTest : public ScratchTest {};

// The marker counts only within the first 50,000 bytes; a file named exactly static.ini is never
// read, any other name is judged by its bytes.
TEST_F(MapFileOnDiskTest, MarkerWithinTheFirst50000BytesAndNeverStaticIni) {
    const std::string marker = "com.maddox.il2.objects";
    const struct {
        std::string name;
        std::size_t before;  // bytes before the marker
        bool isMap;
    } cases[] = {{"actors.static", 50000 - marker.size(), true},
                 {"actors.static", 50001 - marker.size(), false},
                 {"Static.ini", 0, true},
                 {"static.ini", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.before));
        Restart();
        Write("maps/" + c.name, std::string(c.before, 'x') + marker + "\0"s);
        std::string failure;
        EXPECT_EQ(TestMapFile(Folder("maps"), c.name, failure), c.isMap ? MapTest::Map : MapTest::NotMap);
    }
}

class AllMapsTest : public ScratchTest {};

// However few catalogue names a window holds, every map gets the findings of the whole catalogue.
TEST_F(AllMapsTest, SmallWindowsFindWhatOneWindowFinds) {
    UseCatalogue("[***]\r\nTitle A\r\n[buildings.House$A]\r\n[buildings.House$B]\r\n[buildings.House$A]\r\n"
                 "[buildings.House$C]\r\n[buildings.House$D]\r\n");
    const std::string maps = "mods/mapmods/maps/";
    Write(maps + "Coast/actors.static", MapRecordBytes({BuildingClassName("A"), BuildingClassName("X"),
                                                        BuildingClassName("D"), BuildingClassName("X")}));
    Write(maps + "Hills/actors.static", MapRecordBytes({BuildingClassName("Y"), BuildingClassName("C")}));
    Write(maps + "Plain/actors.static", MapRecordBytes({BuildingClassName("B")}));
    Write(maps + "Junk/actors.static", "no map");
    ProgressListOn = true;
    OpenProgressList();
    auto run = [&](NameWindow window) {
        AllMapsCount count;
        EXPECT_EQ(CheckAllMaps(CatalogueFolder, Folder(maps), count, window), CommandResult::Findings);
        EXPECT_EQ(AllMapsSummary(count), "3 maps checked, 2 with missing objects, 2 names missing, 1 not map files");
        return Desktop("Missing_objects_all_maps.txt") + "|" + CrLf(ProgressLines());
    };
    const std::string whole = run(NameWindow());
    EXPECT_NE(whole.find("Map: Coast\\actors.static\r\nbuildings.House$X\r\n\r\nMap: Hills"), std::string::npos);
    for (std::size_t names : {1, 2, 3}) EXPECT_EQ(run({1 << 20, names}), whole) << names << " names a window";
}

namespace {

const std::string Maps = "mods/mapmods/maps/";

class AllMapsWalkTest : public ScratchTest {
   protected:
    void SetUp() override {
        ScratchTest::SetUp();
        UseCatalogue("[***]\r\nTitle A\r\n[buildings.House$A]\r\n");
        MapsPattern = Folder(Maps) + "*.*";
    }
    CommandResult Check(AllMapsCount& count) { return CheckAllMaps(CatalogueFolder, Folder(Maps), count); }
    std::string SystemPath(const std::string& relative) const {
        return SystemPathOf(ProgramPathOf(Host(relative)));
    }
};

const std::string ReportHeading = "Missing objects of all maps in your static.ini:";

}  // namespace

// A link that points back up would show the tree again below itself, without end; a link out of the
// maps folder leads where the game looks for no map. A map file that is a link is read through it.
TEST_F(AllMapsWalkTest, LinksToFoldersAreNotEnteredAndLinkedMapsAreRead) {
    Write(Maps + "Coast/actors.static", MapRecordBytes({BuildingClassName("X")}));
    Write("elsewhere/Far/actors.static", MapRecordBytes({BuildingClassName("Y")}));
    fs::create_directory_symlink("..", Host(Maps + "Coast/up"));
    fs::create_directory_symlink(Host("elsewhere/Far"), Host(Maps + "Far"));
    fs::create_directories(Host(Maps + "Linked"));
    fs::create_symlink(Host("elsewhere/Far/actors.static"), Host(Maps + "Linked/actors.static"));
    AllMapsCount count;
    EXPECT_EQ(Check(count), CommandResult::Findings);
    EXPECT_EQ(AllMapsSummary(count),
              "2 maps checked, 2 with missing objects, 2 names missing, 0 not map files");
    EXPECT_EQ(Desktop("Missing_objects_all_maps.txt"),
              CrLf({ReportHeading, "", "Map: Coast\\actors.static", "buildings.House$X", "",
                    "Map: Linked\\actors.static", "buildings.House$Y"}));
}

// A folder that cannot be listed and a map that cannot be read are named with their reasons and fail
// the check; the maps that could be read are still checked and reported, and nothing is called clean.
TEST_F(AllMapsWalkTest, WhatCannotBeReadFailsTheCheckAndTheRestIsReported) {
    Write(Maps + "Coast/actors.static", MapRecordBytes({BuildingClassName("X")}));
    Write(Maps + "Locked/actors.static", MapRecordBytes({BuildingClassName("X")}));
    Write(Maps + "Plain/actors.static", MapRecordBytes({BuildingClassName("A")}));
    fs::create_directories(Host(Maps + "Plain/Broken"));
    fs::create_symlink("gone", Host(Maps + "Plain/Broken/actors.static"));
    PosixFileFaults faults;
    faults.failList = "Locked";
    PosixSetFileFaults(faults);
    const Strings told = {"Maps failure: Can't read Locked\\",
                          SystemPath(Maps + "Locked") + ": fault injected",
                          "Maps failure: Can't read Plain\\Broken\\actors.static",
                          SystemPath(Maps + "Plain/Broken/actors.static") + ": No such file or directory"};
    AllMapsCount count;
    EXPECT_EQ(Check(count), CommandResult::Failed);
    EXPECT_EQ(
        AllMapsSummary(count),
        "2 maps checked, 1 with missing objects, 1 names missing, 0 not map files, 2 could not be read");
    EXPECT_EQ(MessagesWithReasons(), told);
    EXPECT_EQ(Desktop("Missing_objects_all_maps.txt"),
              CrLf({ReportHeading, "", "Map: Coast\\actors.static", "buildings.House$X"}));

    fs::remove_all(Host(Maps + "Coast"));
    fs::remove(Host("Desktop/Missing_objects_all_maps.txt"));
    const std::size_t before = Messages().size();
    Strings summary;
    EXPECT_EQ(
        RunCommand(*CommandNamed("check-all"), "", [&](const std::string& line) { summary.push_back(line); }),
        CommandResult::Failed);
    EXPECT_EQ(summary.at(5), "missing-objects --all-maps       -  could not run");
    const Strings shown = Messages();
    EXPECT_EQ(
        Strings(shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end()),
        (Strings{"No doubled objects: No doubled objects found in your static.ini",
                 "No irregular objects: No irregular objects found in your static.ini", told[0], told[2]}));
    EXPECT_TRUE(Exists("Desktop/Empty_references.txt"));
    EXPECT_FALSE(Exists("Desktop/Missing_objects_all_maps.txt"));
}

TEST_F(AllMapsWalkTest, FolderWithoutReadPermissionFailsTheCheck) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    Write(Maps + "Locked/actors.static", MapRecordBytes({BuildingClassName("A")}));
    ASSERT_EQ(chmod(Host(Maps + "Locked").c_str(), 0), 0);
    AllMapsCount count;
    EXPECT_EQ(Check(count), CommandResult::Failed);
    chmod(Host(Maps + "Locked").c_str(), 0755);
    EXPECT_EQ(MessagesWithReasons(), (Strings{"Maps failure: Can't read Locked\\",
                                              SystemPath(Maps + "Locked") + ": Permission denied"}));
}
