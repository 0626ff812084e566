/*
 * Tests SearchModMeshFolders, which sets the found flags of mesh index entries by looking in the
 * 3do folders below a mods root while advancing a Wait window's progress bar. Entry builds index
 * rows whose text is kept in one shared store, Search runs the search with a fresh visit counter
 * and feeds the progress list only when it is on, and Flags renders the three flags of each row
 * for comparison. Several tests run SearchModMeshFoldersPlainly on a copy of the same index and
 * require equal flags, progress lines and bar positions, while counting file opens or folder
 * listings. The last tests run the whole MeshReferences checks with windows of different entry
 * counts and expect the same output as one window.
 */
#include "checks/mesh_folder_search.h"
#include "checks/mesh_references.h"

#include "app/app_state.h"
#include "app/progress_list.h"
#include "file_faults.h"
#include "plain_mesh_search.h"
#include "scripted_windows.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>

namespace {

// It sits at namespace scope, so text kept here outlasts every index that Entry builds in any
// test.
TextStore EntryText;  // what the entries of every test view

// The number stays 0 and the section name empty, and the last three values are booleans left
// false, so a fresh entry has no flag set before a search.
MeshIndexEntry Entry(std::string_view title, std::string_view mesh, std::string_view live = "",
                     std::string_view dead = "") {
    return {EntryText.Keep(title),
            {},
            0,
            EntryText.Keep(mesh),
            EntryText.Keep(live),
            EntryText.Keep(dead),
            false,
            false,
            false};
}

// The search of a whole catalogue's index, showing its folders when the progress list is on.
void Search(std::vector<MeshIndexEntry>& index, const std::string& modsRoot, Handle bar) {
    // A new counter for each call, so the bar moves seen in these tests are counted from zero
    // visits for that search alone.
    VisitCounter visits;
    // With the list off, an empty LineSink is passed; with it on, each line's lead and tail become
    // one progress line.
    SearchModMeshFolders(
        index, modsRoot, bar, visits,
        ProgressListOn ? [](const SinkLine& line) { AddProgressLine(line.lead, line.tail); } : LineSink());
}

// Three characters per entry, for mesh, live and dead, then a space: an entry whose mesh alone was
// found reads "100 ".
std::string Flags(const std::vector<MeshIndexEntry>& index) {
    std::string flags;
    for (const MeshIndexEntry& entry : index)
        flags += std::string(entry.meshFound ? "1" : "0") + (entry.meshLiveFound ? "1" : "0") +
                 (entry.meshDeadFound ? "1" : "0") + " ";
    return flags;
}

}  // namespace

class MeshFolderSearchTest : public ScratchTest {
   protected:
    std::string ModsRoot() const { return Folder("Game/mods"); }
    void Mesh(const std::string& relative) const { Write("Game/" + relative, "sim"); }
    // Every test bar is made alike; the trailing 0 and 35 are the span within which the first
    // test's bar moves wrap round to 1.
    Handle NewBar() const {
        return AddProgressBar(OpenTopWindow("Wait", 400, 340, 180, 40, FrameStyle{}), 10, 10, 160, 20, 0, 35);
    }
};

// Every entry counts once per searched 3do folder: the bar first moves after 5000 visits, then after
// every 4999 more, and comes round to 1 after 35.
TEST_F(MeshFolderSearchTest, BarMovesAfter5000VisitsThenEvery4999) {
    // 1 through 35, then 1 again, for 36 moves in all.
    std::vector<int> roundAndOne(35);
    std::iota(roundAndOne.begin(), roundAndOne.end(), 1);
    roundAndOne.push_back(1);
    const struct {
        std::size_t entries, folders;
        std::vector<int> moves;
    } cases[] = {{4999, 1, {}}, {5000, 1, {1}}, {4999, 2, {1}}, {3333, 3, {1, 2}}, {2600, 70, roundAndOne}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, folders: " + std::to_string(c.folders));
        Restart();
        // No mod holds 3do\x.sim, so every entry but index[7] stays unfound while still adding
        // visits.
        std::vector<MeshIndexEntry> index(c.entries, Entry("", "3do\\x.sim"));
        // Only this value exists on disk, under Mod0, so it alone must read 100.
        index[7] = Entry("Title Mods", "3do\\mod0\\x.sim");
        for (std::size_t mod = 0; mod < c.folders; ++mod)
            Write("Game/mods/Mod" + std::to_string(mod) + "/3do/readme", "");
        Mesh("mods/Mod0/3do/mod0/x.sim");
        // A folder named 3do_old is not a 3do folder, so it must not add to the folder count
        // behind the moves.
        Write("Game/mods/NoMeshes/3do_old/x.sim", "");
        Handle bar = NewBar();
        Search(index, ModsRoot(), bar);
        EXPECT_EQ(ScriptedControlOf(bar)->positionsSet, c.moves);
        EXPECT_EQ(Flags({index[7]}), "100 ");
    }
}

// Random trees with folders in other letter cases, decoys and odd path names: the search must give
// the plain search's flags, lines and bar moves, with fewer opens.
TEST_F(MeshFolderSearchTest, MatchesThePlainSearchOnRandomTrees) {
    // Letter-case twins and near names such as 3do_old and 3d0 are decoys that only an exact or
    // case-blind match should tell apart.
    const Strings names = {"a.sim", "A.sim", "B.sim", "live.sim", "dead.SIM", "x"};
    const Strings folders = {"Buildings", "buildings", "Sea", "Zone", "zONE", "m.sim"};
    const Strings meshFolders = {"3do", "3DO", "3Do", "3do_old", "3d0"};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&random](const Strings& from) { return from[random() % from.size()]; };
        std::string game = "Game" + std::to_string(seed);
        std::string mods = game + "/mods";
        auto randomPath = [&] {
            std::string path;
            for (unsigned depth = random() % 2; depth > 0; --depth) path += pick(folders) + "/";
            return path + pick(names);
        };
        for (int mod = 0; mod < 6; ++mod) {
            // Mod 0 writes straight into the mods root, so the root's own mesh folders are
            // searched as well as those of each mod.
            std::string modFolder = mod == 0 ? mods : mods + "/Mod" + std::to_string(mod);
            for (int file = 0; file < 6; ++file)
                Write(modFolder + "/" + pick(meshFolders) + "/" + randomPath(), "x");
        }
        // A 3do folder beside the mods root, outside the searched tree.
        Write(game + "/3do/" + randomPath(), "x");
        std::vector<MeshIndexEntry> index;
        // Empty values, dot and double-dot parts, a trailing dot, a bare folder, a folder named
        // m.sim and a doubled backslash; one value in four is taken from this list.
        const Strings odd = {"",      "",    "3do\\.\\a.sim", "3do\\..\\3do\\a.sim", "3do\\a.sim.",
                             "3DO\\", "3do", "3do\\m.sim",    "3do_old\\a.sim",      "3do\\Sea\\\\a.sim"};
        auto value = [&] {
            if (random() % 4 == 0) return pick(odd);
            std::string path = pick(meshFolders) + "/" + randomPath();
            std::replace(path.begin(), path.end(), '/', '\\');
            return path;
        };
        for (int entry = 0; entry < 60; ++entry)
            index.push_back(Entry(random() % 5 == 0 ? "" : "Title Mods", value(), value(), value()));
        // A copy taken before either search, so both start from the same unset flags.
        std::vector<MeshIndexEntry> plainIndex = index;

        // Clears scripted windows and file faults and reopens the progress list before each run,
        // so the two runs are compared from the same start.
        auto freshBar = [&] {
            ScriptedReset();
            SetFileFaults();
            OpenProgressList();
            return NewBar();
        };
        ProgressListOn = true;
        Handle bar = freshBar();
        SearchModMeshFoldersPlainly(plainIndex, Folder(mods), bar);
        long long plainOpens = ReadingOpens();
        Strings plainLines = ProgressLines();
        std::vector<int> plainMoves = ScriptedControlOf(bar)->positionsSet;
        Search(index, Folder(mods), bar = freshBar());
        EXPECT_EQ(Flags(index), Flags(plainIndex)) << "seed " << seed;
        EXPECT_EQ(ProgressLines(), plainLines) << "seed " << seed;
        EXPECT_EQ(ScriptedControlOf(bar)->positionsSet, plainMoves) << "seed " << seed;
        EXPECT_LT(ReadingOpens(), plainOpens) << "seed " << seed;
        // At least one flag must be set, so equal flags are not merely two all-unset indexes.
        EXPECT_NE(Flags(index).find('1'), std::string::npos) << "seed " << seed;
    }
}

// A folder matched in another letter case is taken again only while it is there: renamed, it is
// matched anew, for a file in it and for one below it that no search opened before.
TEST_F(MeshFolderSearchTest, AFolderMatchedBeforeCountsOnlyWhileItIsThere) {
    Mesh("mods/Pack/3DO/a/x.sim");
    Mesh("mods/Pack/3DO/b/y.sim");
    std::vector<MeshIndexEntry> index = {Entry("Title Mods", "3do\\a\\x.sim")};
    Search(index, ModsRoot(), NewBar());
    ASSERT_EQ(Flags(index), "100 ");
    // Only the letter case changes, so a match remembered for 3DO must be found again under 3dO;
    // b/y.sim lies in a folder the first search never opened.
    std::filesystem::rename(Host("Game/mods/Pack/3DO"), Host("Game/mods/Pack/3dO"));
    index = {Entry("Title Mods", "3do\\a\\x.sim", "3do\\b\\y.sim")};
    Search(index, ModsRoot(), NewBar());
    EXPECT_EQ(Flags(index), "110 ");
}

// Values no listing can judge are opened in every searched folder: the folder that holds them is
// listed once for their letter case, and a climb of many ".." parts is read by its text.
TEST_F(MeshFolderSearchTest, OddValuesDoNotStallTheSearch) {
    Mesh("mods/Pack/3do/Many/f.sim");
    Mesh("mods/Other/3DO/Many/g.sim");
    std::vector<MeshIndexEntry> index;
    for (int i = 0; i < 200; ++i)
        index.push_back(Entry("Title Mods", "3do\\Many\\t~" + std::to_string(i) + ".sim"));
    std::string climb, deep;
    for (int i = 0; i < 100000; ++i) climb += "..\\";
    for (int i = 0; i < 16000; ++i) deep += "x\\";
    index.push_back(Entry("Title Mods", "3do\\" + climb + "x.sim"));
    Search(index, ModsRoot(), NewBar());
    // Two Many folders, under 3do and 3DO, each listed once by the walk and once for the case of
    // its 200 values: at most 2×2 = 4, not one per value.
    EXPECT_LE(Listings("Many"), 4)
        << "each Many folder: by the walk, and once for the letter case of its values";
    EXPECT_FALSE(MakeFolderCurrent(Folder("Game") + deep));
}

// However few entries a window holds, both checks give what one window gives: the progress lines, the
// report and the result.
TEST_F(MeshFolderSearchTest, SmallWindowsCheckAsOneWindowDoes) {
    // A line before the first group marker, groups titled House, Mods and Humans, and a House$E
    // header with no mesh key at all.
    UseCatalogue(CrLf({"Mesh 3do/before.sim",
                       "[***]",
                       "Title House",
                       "[buildings.House$Std]",
                       "Mesh 3do/std.sim",
                       "[***]",
                       "Title Mods",
                       "[buildings.House$A]",
                       "Mesh 3do/a.sim",
                       "MeshLive 3do/a.sim",
                       "MeshDead 3do/a.sim",
                       "[buildings.House$B]",
                       "MeshLive 3do/b/l.sim",
                       "MeshDead 3do/b/d.sim",
                       "[***]",
                       "Title Humans",
                       "[buildings.House$H]",
                       "Mesh 3do/h.sim",
                       "[***]",
                       "Title House",
                       "[buildings.House$Std2]",
                       "[***]",
                       "Title Mods",
                       "[buildings.House$C]",
                       "Mesh 3do/C.SIM",
                       "[buildings.House$E]"}),
                 "Game/mods/std/com/maddox/il2/objects");
    Mesh("mods/Pack/3do/a.sim");
    Mesh("mods/Pack/3do/b/d.sim");
    // The value is 3do/C.SIM while the file is c.sim, so a letter-case match decides section C.
    Mesh("mods/Pack/3do/c.sim");
    ProgressListOn = true;
    // For each check, collects status, findings count, the written report and the progress lines
    // as one text, so windows of any size can be compared whole.
    auto run = [&](std::size_t window) {
        std::string outputs;
        for (auto [check, command] : {std::pair{MeshCheck::MissingMeshes, "wrong-sim-references"},
                                      std::pair{MeshCheck::SharedLiveDeadMeshes, "doubled-used-sims"}}) {
            const Command& row = *CommandNamed(command);
            OpenProgressList();
            const CheckOutcome outcome = RunCheck(
                row, [&](CheckRun& run) { return std::make_unique<MeshReferences>(run, check, window); });
            outputs += std::to_string(static_cast<int>(outcome.status)) + " " +
                       std::to_string(outcome.findings) + "\n" + Desktop(row.writes) + CrLf(ProgressLines());
        }
        return outputs;
    };
    const std::string whole = run(MeshWindowEntries);
    EXPECT_NE(whole.find("Not found: MeshLive 3do\\b\\l.sim"), std::string::npos);
    EXPECT_NE(whole.find("Excluding buildings.House$Std2"), std::string::npos);
    EXPECT_NE(whole.find("Check: ...\\mods\\Pack\\3do"), std::string::npos);
    // Windows of 1, 2, 3 and 5 entries split the eight sections differently and must still give
    // the same text.
    for (std::size_t window : {1, 2, 3, 5}) EXPECT_EQ(run(window), whole) << window << " entries a window";
}

// The Wait window's bar counts on over the windows: it moves as for one window.
TEST_F(MeshFolderSearchTest, BarMovesOverWindowsAsForOne) {
    Strings catalogue = {"[***]", "Title Mods"};
    // 2000 entries over three mod folders make 6000 visits, one move past 5000.
    for (int entry = 0; entry < 2000; ++entry)
        catalogue.push_back("[buildings.House$F" + std::to_string(entry) + "]");
    UseCatalogue(CrLf(catalogue), "Game/mods/std/com/maddox/il2/objects");
    for (const char* mod : {"A", "B", "C"}) Write("Game/mods/" + std::string(mod) + "/3do/readme", "");
    auto barMoves = [&](std::size_t window) {
        Handle bar = 0;
        // Taken while the check waits, this finds the bar in the Wait window the check opened and
        // keeps its handle.
        ScriptedPushPending([&bar] {
            bar = ScriptedControlByKind(ScriptedFindWindow("Wait"), "progress");
            return Event();
        });
        RunCheck(*CommandNamed("wrong-sim-references"), [window](CheckRun& run) {
            return std::make_unique<MeshReferences>(run, MeshCheck::MissingMeshes, window);
        });
        return ScriptedControlOf(bar)->positionsSet;
    };
    EXPECT_EQ(barMoves(MeshWindowEntries), std::vector<int>{1}) << "6000 visits";
    // 700 entries a window splits 2000 into three windows, yet the bar still moves once, so visits
    // add up across windows.
    EXPECT_EQ(barMoves(700), std::vector<int>{1});
}

// Values of many parts, only the first of them on disk, and values repeated byte for byte or in
// other letter cases: the search gives the plain search's flags, and lists no folder that is not there.
TEST_F(MeshFolderSearchTest, DeepAndRepeatedValuesMatchThePlainSearch) {
    // The value is lower case and the disk holds P0 to P39 upper case, so every level is matched
    // case-blind.
    std::string deep = "3do", onDisk = "mods/Pack/3do";
    for (int part = 0; part < 40; ++part) {
        deep += "\\p" + std::to_string(part);
        onDisk += "/P" + std::to_string(part);
    }
    Mesh(onDisk + "/deep.sim");
    Mesh("mods/Other/3DO/p0/p1/x.sim");
    std::vector<MeshIndexEntry> index;
    for (int entry = 0; entry < 30; ++entry) {
        // Cuts deep at a length growing by 4 per entry, so each lost value leaves the disk at a
        // different depth before a missing part and 500 more.
        std::string lost = deep.substr(0, 3 + entry * 4) + "\\gone" + std::to_string(entry);
        for (int part = 0; part < 500; ++part) lost += "\\q" + std::to_string(part);
        // The dead value matches Other/3DO/p0/p1/x.sim only case-blind, so index[0] reads 101.
        index.push_back(Entry("Title Mods", deep + "\\deep.sim", lost + "\\x.sim", "3do\\P0\\p1\\X.sim"));
    }
    // Its mesh and DEEP.sim live value exist while none.sim does not, which gives 110.
    index.push_back(Entry("Title Mods", "3do\\p0\\p1\\x.sim", deep + "\\DEEP.sim", deep + "\\none.sim"));
    std::vector<MeshIndexEntry> plainIndex = index;
    SearchModMeshFoldersPlainly(plainIndex, ModsRoot(), NewBar());
    // Reset just before the search, so Listings counts only this search's listings.
    SetFileFaults();
    Search(index, ModsRoot(), NewBar());
    EXPECT_EQ(Flags(index), Flags(plainIndex));
    EXPECT_EQ(Flags({index[0], index.back()}), "101 110 ");
    // 41 is Pack/3do and its 40 P folders; 3 is Other/3DO, p0 and p1.
    EXPECT_EQ(Listings(), 1 + 4 + 41 + 3)
        << "the mods folder, its four folders with . and .., each folder on disk that some path holds";
}
