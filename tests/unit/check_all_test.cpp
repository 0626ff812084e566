// check-all as one command: how often it reads the catalogue, and the order in which its checks speak.
#include "commands/check_all.h"

#include "app/app_state.h"
#include "app/progress_list.h"
#include "location/derived_paths.h"
#include "map_records.h"
#include "test_support.h"

namespace {

// Something for every catalogue check to find, so that none of them shows a message of its own.
const std::string Catalogue =
    CrLf({"[***]", "Title Mods", "[buildings.House$A]", "MeshLive", "[buildings.House$A]", "Colour red",
          "Mesh 3do/gone.sim", "MeshLive 3do/a.sim", "MeshDead 3do/a.sim"});

class CheckAllTest : public ScratchTest {
   protected:
    // In a scratch folder restarted by the caller.
    CommandResult Run(bool progress, const FileFaults& faults = {}) {
        UseCatalogue(Catalogue);
        MapsPattern = DeriveMapsPattern(CatalogueFolder);
        if (progress) {
            ProgressListOn = true;
            OpenProgressList();
        }
        SetFileFaults(faults);
        return RunCommand(*CommandNamed("check-all"));
    }
};

}  // namespace

// Every check takes its lines from one read; with the progress list the catalogue is read through once,
// then by each check on its own, so that its lines come in turn. No maps folder and no mod's 3do
// folder: nothing else is opened.
TEST_F(CheckAllTest, ReadsTheCatalogueOnceWithoutTheProgressList) {
    for (bool progress : {false, true}) {
        SCOPED_TRACE(progress ? "with the progress list" : "without");
        Restart();
        EXPECT_EQ(Run(progress), CommandResult::Failed) << "the maps check cannot run";
        EXPECT_EQ(ReadingOpens("static.ini"), progress ? 1 + CheckAllCommands().size() : 1);
    }
}

// What the checks tell comes in their order, whether they share a read or each reads in its turn.
TEST_F(CheckAllTest, MessagesComeInTheOrderOfTheChecks) {
    for (bool progress : {false, true}) {
        SCOPED_TRACE(progress ? "with the progress list" : "without");
        Restart();
        Write("mods/mapmods/maps/Fields/actors.static", MapRecordBytes({BuildingClassName("Missing")}));
        EXPECT_EQ(Run(progress, {.failOpen = "actors.static", .failCreate = "Missing_3do.txt"}),
                  CommandResult::Failed);
        EXPECT_EQ(WithoutNothingFound(Messages()),
                  (Strings{"Report failure: Can't write Missing_3do.txt",
                           "Maps failure: Can't read Fields\\actors.static"}));
        EXPECT_TRUE(Exists("Desktop/Doubled_sims_or_meshes.txt"));
    }
}
