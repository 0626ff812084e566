#include "checks/mesh_references.h"

#include "output/app_state.h"
#include "test_support.h"

#include <filesystem>

namespace {

const std::string Stars14(14, '*'), Stars38(38, '*');
const MeshOutput List = MeshOutput::ProgressList, Body = MeshOutput::ReportBody;

MeshIndex IndexOf(const std::string& catalogue) {
    LineReader lines = LinesOf(catalogue);
    return BuildMeshIndex(lines);
}

Strings MeshIndexOf(const std::string& catalogue, bool exclude = false) {
    MeshIndex made = IndexOf(catalogue);
    std::vector<MeshIndexEntry>& index = made.entries;
    if (exclude) ExcludeStandardTitles(index);
    Strings described;
    for (const MeshIndexEntry& e : index)
        described.push_back(
            Joined({std::to_string(e.number), e.title, e.sectionName, e.mesh, e.meshLive, e.meshDead}));
    return described;
}

// The lines one output of a mesh check gives for the index as one window; its reported flag must be
// the one expected.
Strings Emitted(MeshCheck check, const std::vector<MeshIndexEntry>& index, MeshOutput out, bool reported) {
    Strings lines;
    MeshOutputRun run{check, out, [&](const SinkLine& line) { lines.push_back(line.Joined()); }};
    OpenMeshOutput(run);
    AddMeshWindow(run, index);
    CloseMeshOutput(run);
    EXPECT_EQ(run.reported, reported);
    return lines;
}

}  // namespace

TEST(MeshReferences, MeshValueRunsFromTheFirst3doInAnyCase) {
    const struct {
        std::string line;
        bool cut;
        std::string value;
    } cases[] = {{"Mesh 3do/Buildings/Sea/Pier/mono.sim", true, "3do\\Buildings\\Sea\\Pier\\mono.sim"},
                 {"MeshLive ../3DO/x/live.sim", true, "3DO\\x\\live.sim"}, {"Mesh3do", true, "3do"},
                 {"Mesh x3dOx/3do/y.sim", true, "3dOx\\3do\\y.sim"}, {"Mesh 3d o/x.sim", false, "kept"}};
    for (const auto& c : cases) {
        TextStore text;
        LineReader reader = LinesOf(c.line);
        std::string_view value = "kept";
        EXPECT_EQ(CutMeshValue(reader, c.line, text, value), c.cut) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(MeshReferences, MeshIndexReadsFromTheFirstGroupMarkerOn) {
    const std::string catalogue =
        CrLf({"[buildings.House$Before]", "Mesh 3do/before.sim", "[***] note", "  [***]  ", " Title Mods ",
              "MeshLive 3do/orphan.sim", "[buildings.House$A]", "Mesh 3do/a/1.sim", "Mesh 3do/a/2.sim",
              "Mesh a/no/folder.sim", "MeshLiveX 3do/a/live.sim", "Mesh", "Mesh\t3do/tab.sim",
              "[Buildings.House$Cap]", "MeshDead ../3DO/a/dead.sim", "[airfield.Thing]",
              "[buildings.Plate$B] // note", "[***]", "Title Later", "MeshLive 3do/b.sim", "[***]", "[bui",
              "[buildings.House$C]"});
    EXPECT_EQ(MeshIndexOf(catalogue),
              Strings({"0| Title Mods |buildings.House$A|3do\\a\\2.sim|3do\\a\\live.sim|3DO\\a\\dead.sim",
                       "1| Title Mods |buildings.Plate$B] // not||3do\\b.sim|",
                       "2|[bui|buildings.House$C|||"}));
    EXPECT_EQ(MeshIndexOf("[buildings.House$A]\r\nMesh 3do/a.sim\r\n[***]x\r\n"), Strings{});
}

TEST(MeshReferences, StandardTitlesAreExcludedWholeAndCaseSensitively) {
    ClearAppState();
    const struct {
        std::string first, later;
        Strings index;
    } cases[] = {{"Title House", "Title Humans", {"0||bui$A|||", "1||bui$B|||"}},
                 {"Title House ", "  Title House  ", {"0|Title House |bui$A|||", "1||bui$B|||"}},
                 {"\tTitle Sea", "Title house", {"0|\tTitle Sea|bui$A|||", "1|Title house|bui$B|||"}},
                 {"Title Houses of Kiev winter", "Title Houses of Kiev Winter",
                  {"0||bui$A|||", "1|Title Houses of Kiev Winter|bui$B|||"}},
                 {"Title Mods", "Title Ho", {"0|Title Mods|bui$A|||", "1|Title Ho|bui$B|||"}}};
    for (const auto& c : cases)
        EXPECT_EQ(MeshIndexOf(CrLf({"[***]", c.first, "[bui$A]", "[***]", c.later, "[bui$B]"}), true),
                  c.index);
}

TEST(MeshReferences, MissingMeshesInTheListAndInTheReport) {
    std::vector<MeshIndexEntry> index(5);
    index[0] = {"", "Std", 0, "3do\\s.sim", "", "", false, false, false};
    index[1] = {"T", "Both", 1, "3do\\m.sim", "3do\\l.sim", "", true, false, false};
    index[2] = {"T", "LiveFound", 2, "", "3do\\l.sim", "3do\\d.sim", false, true, false};
    index[3] = {"T", "DeadOnly", 3, "", "", "3do\\d.sim", false, false, false};
    index[4] = {"T", "NoneFound", 4, "", "3do\\l.sim", "3do\\d.sim", false, false, false};  // both named
    EXPECT_EQ(Emitted(MeshCheck::MissingMeshes, index, List, true),
              Strings({" ", "//**************************", "Starting output", " ", Stars14, "Object (1)",
                       "Both", "Found: Mesh 3do\\m.sim", Stars14, "Object (1)", "Both",
                       "Not found: MeshLive 3do\\l.sim", Stars14, "Object (2)", "LiveFound",
                       "Found: MeshLive 3do\\l.sim", "Not Found: MeshDead 3do\\d.sim", Stars14, "Object (3)",
                       "DeadOnly", "Not Found: MeshDead 3do\\d.sim", Stars14, "Object (4)", "NoneFound",
                       "Not found: MeshLive 3do\\l.sim", "Not Found: MeshDead 3do\\d.sim"}));
    EXPECT_EQ(Emitted(MeshCheck::MissingMeshes, index, Body, true),
              Strings({Stars14, "Object (1)", "Both", "Not found: MeshLive 3do\\l.sim", Stars14, "Object (2)",
                       "LiveFound", "Not found: MeshDead 3do\\d.sim", Stars14, "Object (3)", "DeadOnly",
                       "Not found: MeshDead 3do\\d.sim", Stars14, "Object (4)", "NoneFound",
                       "Not found: MeshLive 3do\\l.sim", "Not found: MeshDead 3do\\d.sim"}));
    index.resize(2);
    index[1].meshLiveFound = true;
    EXPECT_EQ(Emitted(MeshCheck::MissingMeshes, index, Body, false), Strings({"No wrong references found"}));
    EXPECT_EQ(Emitted(MeshCheck::MissingMeshes, index, List, false).back(), "No missing Meshs found");
}

TEST(MeshReferences, SharedLiveDeadMeshesInTheListAndInTheReport) {
    const std::string catalogue =
        CrLf({"[***]", "Title Humans", "[buildings.House$Std]", "MeshLive 3do/s.sim", "MeshDead 3do/s.sim",
              "[***]", "Title Mods", "[buildings.House$Slashes]", "MeshLive 3do/A/l.sim",
              "MeshDead 3do\\A\\l.sim", "[bui$Case]", "MeshLive 3do/a.sim", "MeshDead 3DO/a.sim",
              "[bui$Prefix]", "MeshLive ../3do/a.sim", "MeshDead 3do/a.sim", "[bui$NoValue]",
              "MeshLive a.sim", "MeshDead a.sim"});
    MeshIndex made = IndexOf(catalogue);
    std::vector<MeshIndexEntry>& index = made.entries;
    ClearAppState();
    ExcludeStandardTitles(index);
    const Strings opening = {" ", Stars38, "Using the same MeshLive/MeshDead", Stars38, " "};
    Strings list = opening, report = opening;
    list.insert(list.end(), {Stars14, "Object (1)buildings.House$Slashes", "MeshLive: 3do\\A\\l.sim",
                             "MeshDead: 3do\\A\\l.sim", Stars14, "Object (3)bui$Prefix",
                             "MeshLive: 3do\\a.sim", "MeshDead: 3do\\a.sim"});
    report.insert(report.end(), {Stars14, "Object (1)", "buildings.House$Slashes", "MeshLive: 3do\\A\\l.sim",
                                 "MeshDead: 3do\\A\\l.sim", Stars14, "Object (3)", "bui$Prefix",
                                 "MeshLive: 3do\\a.sim", "MeshDead: 3do\\a.sim"});
    EXPECT_EQ(Emitted(MeshCheck::SharedLiveDeadMeshes, index, List, true), list);
    EXPECT_EQ(Emitted(MeshCheck::SharedLiveDeadMeshes, index, Body, true), report);
    index.resize(1);
    EXPECT_EQ(Emitted(MeshCheck::SharedLiveDeadMeshes, index, Body, false).back(), "No doubled used Meshs found");
}

class MeshReferencesTest : public ScratchTest {};

// The catalogue is read again for each window: one that fails to read after the first window has
// gone to the report removes the report, and the failure is told once.
TEST_F(MeshReferencesTest, LaterWindowThatFailsToReadRemovesTheReport) {
    for (MeshCheck check : {MeshCheck::MissingMeshes, MeshCheck::SharedLiveDeadMeshes}) {
        Restart();
        UseCatalogue(CrLf({"[***]", "Title Mods", "[buildings.House$A]", "Mesh 3do/a.sim", "[buildings.House$B]"}) +
                         CrLf(Strings(1500, "// " + std::string(100, '-'))),
                     "Game/mods/std/com/maddox/il2/objects");
        PosixFileFaults faults;
        faults.failReadName = "static.ini";
        faults.failReadAfterBytes = 100000;  // past the block that holds both headers
        PosixSetFileFaults(faults);
        EXPECT_EQ(CheckMeshReferences(CatalogueFolder, Folder("Game/mods"), check, 1), CommandResult::Failed);
        EXPECT_EQ(Messages(), Strings({"static.ini failure: Can't read static.ini"}));
        EXPECT_TRUE(std::filesystem::is_empty(Host("Desktop")));
    }
}
