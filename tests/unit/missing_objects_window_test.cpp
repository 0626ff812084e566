/*
 * Tests the missing-objects window, driving its file browser and buttons through scripted steps.
 * The fixture writes a catalogue that knows only Kiosk and a map whose actors.static names Kiosk
 * and Barn, so a good run reports Barn alone. Look notes the window and its status text at its
 * place in the script, and the tests check that text with the messages and launched processes.
 */
#include "maps/missing_objects_window.h"

#include "app/app_state.h"
#include "map_records.h"
#include "scripted_windows.h"
#include "test_support.h"

namespace {

const std::string Title = "Searching missing objects";
// The ids of the Close and OK buttons, which ControlStep presses.
const int CloseId = 2, OkId = 3;

}  // namespace

class MissingObjectsWindowTest : public ScratchTest {
   protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // The tree's own path must hold no "mod", so the first "mod" in each path written below is
        // the MODS folder.
        ASSERT_EQ(root.find("mod"), std::string::npos) << "the tree must be the first \"mod\" in its paths";
        Write("Sim/MODS/STD/com/maddox/il2/objects/static.ini", "[buildings.House$Kiosk]\r\n");
        Write("Sim/MODS/MapMods/maps/Fields/actors.static",
              MapRecordBytes({BuildingClassName("Kiosk"), BuildingClassName("Barn")}));
        Write("Sim/MODS/MapMods/maps/Fields/load.ini", "[MAP]\r\n");
    }
    std::string Fields() const { return Folder("Sim/MODS/MapMods/maps/Fields"); }
    // A step that notes the window and its status line as they are at that point of the script.
    ScriptedStep Look() {
        return [this] {
            window = ScriptedFindWindow(Title);
            const ScriptedControl* box = ScriptedControlOf(ScriptedControlByKind(window, "textbox"));
            // An empty status when the window has no textbox at that point.
            status = box != nullptr ? box->text : "";
            return OtherStep(Title)();
        };
    }
    Handle window = 0;
    std::string status;
};

TEST_F(MissingObjectsWindowTest, OkWithoutAFilePickedSaysNoFileSelected) {
    // No pick, a folder, a drive, and a file picked then cleared: each is followed by OK.
    const std::vector<std::vector<ScriptedStep>> scripts = {
        {},
        {BrowserStep(Title, Folder("Sim/MODS/MapMods/maps"), "Fields", false)},
        {BrowserStep(Title, "", "C:", false)},
        {BrowserStep(Title, Fields(), "actors.static", true), BrowserStep(Title, Fields(), "", false)},
    };
    for (const std::vector<ScriptedStep>& script : scripts) {
        Restart();
        for (const ScriptedStep& step : script) ScriptedScript(step);
        ScriptedScript(ControlStep(Title, OkId));
        ScriptedScript(Look());
        RunCommand(*CommandNamed("missing-objects"));
        EXPECT_EQ(status, "No file selected") << script.size();
        EXPECT_EQ(Messages(), Strings{});
        EXPECT_TRUE(ScriptedProcesses().empty());
    }
}

TEST_F(MissingObjectsWindowTest, PickingTheMapAndOkWritesTheReportAndKeepsTheFolder) {
    ScriptedScript(BrowserStep(Title, Fields(), "actors.static", true));
    ScriptedScript(ControlStep(Title, OkId));
    ScriptedScript(ControlStep(Title, OkId));
    ScriptedScript(Look());
    // OK twice, then the status is read and the window closed.
    ScriptedScript(ControlStep(Title, CloseId));
    RunCommand(*CommandNamed("missing-objects"));
    EXPECT_EQ(Desktop("Missing_objects.txt"),
              CrLf({"Missing objects in your static.ini:", "", "buildings.House$Barn"}));
    EXPECT_EQ(ScriptedProcesses().size(), 2u);
    // The catalogue folder is taken from the map's path, written in lower case with backslashes.
    EXPECT_EQ(CatalogueFolder, Folder("Sim") + "mods\\std\\com\\maddox\\il2\\objects\\");
    EXPECT_EQ(status, ShownMapPath(Fields() + "actors.static"));
    EXPECT_EQ(Messages(), Strings{});
    EXPECT_EQ(ScriptedFindWindow(Title), 0u);
    EXPECT_EQ(ScriptedWaitsRunDry(), 0);
}

TEST_F(MissingObjectsWindowTest, FilesThatAreNoMapsAreRefused) {
    for (const std::string name : {"load.ini", "static.ini"}) {
        Restart();
        // This static.ini holds map records, so refusing it rests on its name, not its content.
        Write("Sim/MODS/MapMods/maps/Fields/static.ini", MapRecordBytes({BuildingClassName("Kiosk")}));
        ScriptedScript(BrowserStep(Title, Fields(), name, true));
        ScriptedScript(ControlStep(Title, OkId));
        ScriptedScript(Look());
        RunCommand(*CommandNamed("missing-objects"));
        EXPECT_EQ(Messages(), Strings({"Wrong file selected: This is not a file of type 'actor.static'"}))
            << name;
        EXPECT_EQ(status, ShownMapPath(Fields() + name)) << name;
        EXPECT_TRUE(ScriptedProcesses().empty()) << name;
    }
}

TEST(MissingObjectsWindow, ShownPathKeepsAtMost43Characters) {
    const std::string path43 = "C:\\" + std::string(40, 'a');
    EXPECT_EQ(ShownMapPath(path43), path43);  // a longer one is cut to 43 in the e2e scenario
}
