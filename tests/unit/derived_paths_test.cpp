#include "location/derived_paths.h"
#include "location/catalogue_from_map.h"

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
