/*
 * Tests the map side of the missing-objects check. A map-file selection is split into folder and
 * name, and a file is judged to be a map by its bytes. The --all-maps run walks the maps folder,
 * following folder links, and writes Missing_objects_all_maps.txt plus a summary. Folders it
 * cannot list fail the run, while the rest is still reported. Each fixture builds on ScratchTest,
 * and Restart gives every case a fresh tree.
 */
#include "maps/map_file.h"
#include "maps/missing_map_objects.h"

#include "app/app_state.h"
#include "app/progress_list.h"
#include "map_records.h"
#include "maps/all_maps.h"
#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace std::string_literals;

// The split is at the first star only. The folder keeps everything before it, trailing backslash
// included, and the name gets the rest, later stars included. With no star the whole selection is
// the folder and the name is empty.
TEST(MapFile, SelectionSplitsAtItsFirstStar) {
    const struct {
        std::string selection, folder, fileName;
    } cases[] = {{"C:\\m\\*actors.static", "C:\\m\\", "actors.static"},
                 {"C:\\m\\*", "C:\\m\\", ""},
                 {"*a*b", "", "a*b"},
                 {"C:\\m\\", "C:\\m\\", ""},
                 {"", "", ""}};
    for (const auto& c : cases) {
        // Starting from "old" shows that both outputs are overwritten, even for an empty
        // selection.
        std::string folder = "old", fileName = "old";
        SplitMapFileSelection(c.selection, folder, fileName);
        EXPECT_EQ(folder, c.folder) << c.selection;
        EXPECT_EQ(fileName, c.fileName) << c.selection;
    }
}

class MapFileOnDiskTest : public ScratchTest {};

// The marker counts only within the first 50,000 bytes, blanks and control bytes left out; a file named
// exactly static.ini is never read, any other name is judged by its bytes.
TEST_F(MapFileOnDiskTest, MarkerWithinTheFirst50000BytesAndNeverStaticIni) {
    // The first case's marker ends exactly at byte 50000 and counts. One more byte of padding
    // pushes its end past the limit. NUL, \x01, space, tab, CR and LF inside the marker are
    // skipped, but "{" breaks it.
    const std::string marker = "com.maddox.il2.objects";
    const struct {
        std::string name, bytes;
        bool isMap;
    } cases[] = {{"actors.static", std::string(50000 - marker.size(), 'x') + marker, true},
                 {"actors.static", std::string(50001 - marker.size(), 'x') + marker, false},
                 {"actors.static",
                  "com.\0mad\x01"
                  "dox. il2\t\r\n.objects"s,
                  true},
                 {"actors.static", "com.maddox.il2{.objects\x7f\x80\xff", false},
                 {"Static.ini", marker, true},
                 {"static.ini", marker, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.bytes.size()));
        Restart();
        Write("maps/" + c.name, c.bytes + "\0"s);
        FileFailure failure;
        EXPECT_EQ(TestMapFile(Folder("maps"), c.name, failure), c.isMap ? MapTest::Map : MapTest::NotMap);
    }
}

class AllMapsTest : public ScratchTest {};

// However few catalogue names a window holds, every map gets the findings of the whole catalogue.
TEST_F(AllMapsTest, SmallWindowsFindWhatOneWindowFinds) {
    // Coast misses X twice and Hills misses Y, while Plain misses nothing. So two maps have
    // findings and two distinct names are missing. Junk's bytes make it a non-map. The duplicated
    // House$A in the catalogue has no effect on these counts.
    UseCatalogue(
        "[***]\r\nTitle A\r\n[buildings.House$A]\r\n[buildings.House$B]\r\n[buildings.House$A]\r\n"
        "[buildings.House$C]\r\n[buildings.House$D]\r\n");
    const std::string maps = "mods/mapmods/maps/";
    Write(maps + "Coast/actors.static", MapRecordBytes({BuildingClassName("A"), BuildingClassName("X"),
                                                        BuildingClassName("D"), BuildingClassName("X")}));
    Write(maps + "Hills/actors.static", MapRecordBytes({BuildingClassName("Y"), BuildingClassName("C")}));
    Write(maps + "Plain/actors.static", MapRecordBytes({BuildingClassName("B")}));
    Write(maps + "Junk/actors.static", "no map");
    // With the list on, each checked map adds a progress line, which run() folds into what every
    // window must reproduce.
    ProgressListOn = true;
    OpenProgressList();
    MapsPattern = Folder(maps) + "*.*";
    // Each run gives the report and the progress lines joined, so a smaller window must leave both
    // unchanged.
    auto run = [&](NameWindow window) {
        const CheckOutcome outcome = RunCheck(*CommandNamed("missing-objects", "--all-maps"), {}, window);
        EXPECT_EQ(outcome.status, CheckStatus::Findings);
        EXPECT_EQ(outcome.summary,
                  "3 maps checked, 2 with missing objects, 2 names missing, 1 not map files");
        return Desktop("Missing_objects_all_maps.txt") + "|" + CrLf(ProgressLines());
    };
    // NameWindow() is the single-window baseline the smaller windows are compared with.
    const std::string whole = run(NameWindow());
    // Coast's report names House$X once although the map holds it twice, and a blank line
    // separates it from Hills.
    EXPECT_NE(whole.find("Map: Coast\\actors.static\r\nbuildings.House$X\r\n\r\nMap: Hills"),
              std::string::npos);
    for (std::size_t names : {1, 2, 3}) EXPECT_EQ(run({1 << 20, names}), whole) << names << " names a window";
}

namespace {

const std::string Maps = "mods/mapmods/maps/";

// Every test starts with a catalogue holding only House$A, and the maps pattern points at Maps.
class AllMapsWalkTest : public ScratchTest {
   protected:
    void SetUp() override {
        ScratchTest::SetUp();
        UseCatalogue("[***]\r\nTitle A\r\n[buildings.House$A]\r\n");
        MapsPattern = Folder(Maps) + "*.*";
    }
    CheckOutcome Check() { return RunCheck(*CommandNamed("missing-objects", "--all-maps")); }
    // Turns a scratch-relative path into the form in which failure reasons name it.
    std::string SystemPath(const std::string& relative) const {
        return SystemPathOf(ProgramPathOf(Host(relative)));
    }
};

}  // namespace

// A folder that cannot be listed is named with its reason and fails the check; the maps that could be
// read are still checked and reported. A map that cannot be read is the golden all-maps-map-cannot-be-read.
TEST_F(AllMapsWalkTest, WhatCannotBeReadFailsTheCheckAndTheRestIsReported) {
    Write(Maps + "Coast/actors.static", MapRecordBytes({BuildingClassName("X")}));
    Write(Maps + "Locked/actors.static", MapRecordBytes({BuildingClassName("X")}));
    Write(Maps + "Plain/actors.static", MapRecordBytes({BuildingClassName("A")}));
    // Listing Locked fails with the injected reason. Coast and Plain are still checked, so the
    // summary counts 2 maps and 1 unreadable folder. The status is CouldNotRun even though Coast
    // has findings.
    SetFileFaults({.failList = "Locked"});
    const CheckOutcome outcome = Check();
    EXPECT_EQ(outcome.status, CheckStatus::CouldNotRun);
    EXPECT_EQ(
        outcome.summary,
        "2 maps checked, 1 with missing objects, 1 names missing, 0 not map files, 1 could not be read");
    // The first message names the folder below the maps folder with backslashes; the second gives
    // its system path and the reason.
    EXPECT_EQ(MessagesWithReasons(), (Strings{"Maps failure: Can't read Locked\\",
                                              SystemPath(Maps + "Locked") + ": " + InjectedReason}));
    // Plain misses nothing, so the report names only Coast.
    EXPECT_EQ(Desktop("Missing_objects_all_maps.txt"),
              CrLf({"Missing objects of all maps in your static.ini:", "", "Map: Coast\\actors.static",
                    "buildings.House$X"}));
}

TEST_F(AllMapsWalkTest, FolderWithoutReadPermissionFailsTheCheck) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    Write(Maps + "Locked/actors.static", MapRecordBytes({BuildingClassName("A")}));
    // Mode 0 takes away the right to list the folder. It is restored right after the check so the
    // scratch tree can be removed again.
    ASSERT_EQ(chmod(Host(Maps + "Locked").c_str(), 0), 0);
    EXPECT_EQ(Check().status, CheckStatus::CouldNotRun);
    chmod(Host(Maps + "Locked").c_str(), 0755);
    EXPECT_EQ(MessagesWithReasons(), (Strings{"Maps failure: Can't read Locked\\",
                                              SystemPath(Maps + "Locked") + ": Permission denied"}));
}

namespace {

struct FolderLink {
    std::string at;      // below the maps folder
    std::string target;  // as the link holds it, relative to the link's folder
};

}  // namespace

// The game reads maps through folder links and junctions, so the walk follows them; each folder is
// checked once, named by the path the walk reaches it by first (depth first, in listing order).
TEST_F(AllMapsWalkTest, FolderLinksAreFollowedAndEachFolderCheckedOnceByItsFirstPath) {
    // In the first case, "../../../outside" climbs from the maps folder past mapmods and mods to
    // the scratch folder. In the second, link A is listed before B, so B's map is checked once
    // under the name A. The last case's links back up and to themselves neither loop nor add a
    // check.
    const struct {
        std::string name;
        Strings mapFolders;  // below the scratch folder
        std::vector<FolderLink> links;
        Strings checked;  // the maps the check names, in order
    } cases[] = {
        {"a map folder linked in from outside the maps folder",
         {Maps + "Coast", "outside"},
         {{"Far", "../../../outside"}},
         {"Coast\\actors.static", "Far\\actors.static"}},
        {"a link to a sibling the walk reaches later by its own path",
         {Maps + "B"},
         {{"A", "B"}},
         {"A\\actors.static"}},
        {"a link to a sibling the walk entered before", {Maps + "A"}, {{"B", "A"}}, {"A\\actors.static"}},
        {"a link deep in one folder to a folder deep in another",
         {Maps + "C/Sub"},
         {{"A/inner", "../C/Sub"}},
         {"A\\inner\\actors.static"}},
        {"links back up to the maps folder and to their own folder",
         {Maps + "A"},
         {{"A/Deep/up", "../.."}, {"A/self", "."}},
         {"A\\actors.static"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        for (const std::string& folder : c.mapFolders)
            Write(folder + "/actors.static", MapRecordBytes({BuildingClassName("X")}));
        for (const FolderLink& link : c.links) {
            fs::create_directories(fs::path(Host(Maps + link.at)).parent_path());
            // The target is stored as written, so relative targets resolve from the link's own
            // folder.
            fs::create_directory_symlink(link.target, Host(Maps + link.at));
        }
        ProgressListOn = true;
        OpenProgressList();
        EXPECT_EQ(Check().status, CheckStatus::Findings);
        Strings said;
        // Each map holds one object, House$X, which the catalogue lacks.
        for (const std::string& map : c.checked) said.push_back("Map: " + map + ": 1 objects, 1 missing");
        EXPECT_EQ(ProgressLines(), said);
        // Following the links raises no failure.
        EXPECT_TRUE(MessagesWithReasons().empty());
    }
}

// A link whose target cannot be reached may hide a map folder: it is named with the system's reason
// and fails the check, and the maps that could be read are still checked and reported.
TEST_F(AllMapsWalkTest, LinkThatLeadsNowhereFailsTheCheckAndTheRestIsReported) {
    // Each reason is the system's wording for a missing target, a link loop and a folder that may
    // not be passed.
    const struct {
        std::string name, target, reason;
        bool asRoot;  // root passes any folder
    } cases[] = {
        {"a link whose target is gone", "../nowhere", "No such file or directory", true},
        {"a link that leads to itself", "Hidden", "Too many levels of symbolic links", true},
        {"a link into a folder that may not be passed", "../../../closed/inner", "Permission denied", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root would pass the mode-0 folder, so the permission case is skipped for root.
        if (!c.asRoot && geteuid() == 0) continue;
        Restart();
        Write(Maps + "Plain/actors.static", MapRecordBytes({BuildingClassName("X")}));
        // The map in closed/inner can only be reached through the third case's link, so it is
        // never counted.
        Write("closed/inner/actors.static", MapRecordBytes({BuildingClassName("A")}));
        fs::create_directory_symlink(c.target, Host(Maps + "Hidden"));
        // closed is locked in every case, but only the third case's link passes through it.
        ASSERT_EQ(chmod(Host("closed").c_str(), 0), 0);
        const CheckOutcome outcome = Check();
        chmod(Host("closed").c_str(), 0755);
        EXPECT_EQ(outcome.status, CheckStatus::CouldNotRun);
        // Only Plain is checked. Hidden is the one folder counted as unreadable.
        EXPECT_EQ(
            outcome.summary,
            "1 maps checked, 1 with missing objects, 1 names missing, 0 not map files, 1 could not be read");
        EXPECT_EQ(MessagesWithReasons(), (Strings{"Maps failure: Can't read Hidden\\",
                                                  SystemPath(Maps + "Hidden") + ": " + c.reason}));
        EXPECT_EQ(Desktop("Missing_objects_all_maps.txt"),
                  CrLf({"Missing objects of all maps in your static.ini:", "", "Map: Plain\\actors.static",
                        "buildings.House$X"}));
    }
}
