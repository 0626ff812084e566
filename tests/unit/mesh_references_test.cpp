/*
 * Tests how BuildMeshIndex turns catalogue lines into entries, and how the MeshReferences checks
 * end when a later read of the catalogue fails. MeshIndexOf joins each entry's number, title,
 * section name and three mesh values with bars into one line to compare.
 */
#include "checks/mesh_references.h"

#include "app/app_state.h"
#include "test_support.h"

#include <filesystem>

namespace {

// The title is printed as stored, so kept spaces such as those around " Title Mods " show in the
// expected text.
Strings MeshIndexOf(const std::string& catalogue) {
    LineReader lines = LinesOf(catalogue);
    MeshIndex index = BuildMeshIndex(lines);
    Strings described;
    for (const MeshIndexEntry& e : index.entries)
        described.push_back(std::to_string(e.number) + "|" + std::string(e.title) + "|" +
                            std::string(e.sectionName) + "|" + std::string(e.mesh) + "|" +
                            std::string(e.meshLive) + "|" + std::string(e.meshDead));
    return described;
}

}  // namespace

TEST(MeshReferences, MeshIndexReadsFromTheFirstGroupMarkerOn) {
    const std::string catalogue = CrLf({"[buildings.House$Before]",
                                        "Mesh 3do/before.sim",
                                        "[***] note",
                                        "  [***]  ",
                                        " Title Mods ",
                                        "MeshLive 3do/orphan.sim",
                                        "[buildings.House$A]",
                                        "Mesh 3do/a/1.sim",
                                        "Mesh 3do/a/2.sim",
                                        "Mesh a/no/folder.sim",
                                        "MeshLiveX 3do/a/live.sim",
                                        "Mesh",
                                        "Mesh\t3do/tab.sim",
                                        "[Buildings.House$Cap]",
                                        "MeshDead ../3DO/a/dead.sim",
                                        "[airfield.Thing]",
                                        "[buildings.Plate$B] // note",
                                        "[***]",
                                        "Title Later",
                                        "MeshLive 3do/b.sim",
                                        "[***]",
                                        "[bui",
                                        "[buildings.House$C]"});
    // The section holds 2.sim, the last 3do value; the MeshLiveX line fills live, and ../3DO
    // becomes 3DO with backslashes; Buildings with a capital and airfield start no entry; B keeps
    // the title of its header's group, though a Title Later line follows; and "[bui", the line
    // after a marker, becomes C's title.
    EXPECT_EQ(
        MeshIndexOf(catalogue),
        Strings({"0| Title Mods |buildings.House$A|3do\\a\\2.sim|3do\\a\\live.sim|3DO\\a\\dead.sim",
                 "1| Title Mods |buildings.Plate$B] // not||3do\\b.sim|", "2|[bui|buildings.House$C|||"}));
    // The only section comes before "[***]x", so nothing is indexed.
    EXPECT_EQ(MeshIndexOf("[buildings.House$A]\r\nMesh 3do/a.sim\r\n[***]x\r\n"), Strings{});
}

class MeshReferencesTest : public ScratchTest {};

// The catalogue is read again for each window: one that fails to read after the first window has
// gone to the report removes the report, and the failure is told once.
TEST_F(MeshReferencesTest, LaterWindowThatFailsToReadRemovesTheReport) {
    for (auto [check, command] : {std::pair{MeshCheck::MissingMeshes, "wrong-sim-references"},
                                  std::pair{MeshCheck::SharedLiveDeadMeshes, "doubled-used-sims"}}) {
        SCOPED_TRACE(command);
        Restart();
        // 1500 comment lines of about 105 bytes each make the file far longer than 100000 bytes,
        // so a read can fail after the first window is done.
        UseCatalogue(
            CrLf({"[***]", "Title Mods", "[buildings.House$A]", "Mesh 3do/a.sim", "[buildings.House$B]"}) +
                CrLf(Strings(1500, "// " + std::string(100, '-'))),
            "Game/mods/std/com/maddox/il2/objects");
        // past the block that holds both headers
        SetFileFaults({.failReadName = "static.ini", .failReadAfterBytes = 100000});
        const CheckOutcome outcome = RunCheck(*CommandNamed(command), [check](CheckRun& run) {
            // A window of 1 entry forces a second read of the catalogue for section B.
            return std::make_unique<MeshReferences>(run, check, 1);
        });
        EXPECT_EQ(outcome.status, CheckStatus::CouldNotRun);
        EXPECT_EQ(Messages(), Strings({"static.ini failure: Can't read static.ini"}));
        EXPECT_TRUE(std::filesystem::is_empty(Host("Desktop")));
    }
}
