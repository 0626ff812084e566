// The settings file and the start-up that reads it: one line, the catalogue folder, no line end.
#include "location/settings.h"

#include "app/app_state.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "test_support.h"

namespace {

// Window titles by which scripted steps find the main window and the folder chooser.
const std::string Main = "Verrant V.1.3", Chooser = "Searching static.ini";
const std::string Question =
    "Path to static.ini: Select path to static.ini (..\\mods\\STD\\com\\..\\objects) first";

// The start folder is made current, and a catalogue with one House section is written under
// Sim/MODS.
class SettingsTest : public ScratchTest {
   protected:
    void SetUp() override {
        ScratchTest::SetUp();
        Write("start/readme.txt", "");
        StartFolder = Folder("start");
        MakeFolderCurrent(StartFolder);
        catalogue = Folder("Sim/MODS/STD/com/maddox/il2/objects");
        Write("Sim/MODS/STD/com/maddox/il2/objects/static.ini", "[buildings.House$A]\r\n");
    }
    // The maps pattern of the catalogue folder: the path's own "M", the rest as written.
    std::string MapsOfCatalogue() const { return Folder("Sim") + "Mods\\mapmods\\maps\\*.*"; }
    // Picks the folder in the chooser's browser, then presses the chooser's OK.
    void ScriptChoosing(const std::string& folder) {
        ScriptedScript(BrowserStep(Chooser, folder, "", false));
        ScriptedScript(ChooserOkStep());
    }
    std::string catalogue;
};

}  // namespace

TEST_F(SettingsTest, OnlyTheFirstLineNamesTheFolder) {
    // LF, CR and CRLF each end the folder line; whatever follows is ignored.
    for (const std::string rest : {"", "\r\nD:\\other\\", "\nD:\\x\\", "\rD:\\x\\", "\r\n"}) {
        SCOPED_TRACE(rest);
        CatalogueFolder = MapsPattern = "";
        Write("start/verrant.ini", catalogue + rest);
        EXPECT_EQ(LoadSettings(StartFolder), SettingsLoad::Loaded);
        EXPECT_EQ(CatalogueFolder, catalogue);
        EXPECT_EQ(MapsPattern, MapsOfCatalogue());
        EXPECT_EQ(Messages(), Strings{});
    }
    std::remove(Host("start/verrant.ini").c_str());
    // Without a file, the folder loaded before is kept.
    EXPECT_EQ(LoadSettings(StartFolder), SettingsLoad::NotRead) << "the state stays";
    EXPECT_EQ(CatalogueFolder, catalogue);
}

// A read that fails is no lost folder: the file stays for the next start.
TEST_F(SettingsTest, FileThatCannotBeReadWholeStaysAndChangesNothing) {
    // The read fails at the first byte or after four bytes of the folder.
    for (long long readBytes : {0, 4}) {
        SCOPED_TRACE(readBytes);
        Restart();
        Write("start/verrant.ini", catalogue);
        SetFileFaults({.failReadName = "verrant.ini", .failReadAfterBytes = readBytes});
        CatalogueFolder = "D:\\kept\\";
        EXPECT_EQ(LoadSettings(StartFolder), SettingsLoad::NotRead);
        // MapsPattern stays empty, so the kept folder yields no pattern.
        EXPECT_EQ(CatalogueFolder + MapsPattern, "D:\\kept\\");
        EXPECT_EQ(Messages(), Strings{});
        EXPECT_EQ(Read("start/verrant.ini"), catalogue);
    }
}

// A lost folder is told, forgotten and dropped from the settings file, even when the start folder
// holds a catalogue of its own.
TEST_F(SettingsTest, FolderWithoutCatalogueIsForgotten) {
    Write("Sim/emptied/readme.txt", "");
    // A folder without static.ini, a folder that is missing, and an empty first line.
    for (const std::string& firstLine : {Folder("Sim/emptied"), Folder("Sim/gone"), std::string()}) {
        SCOPED_TRACE(firstLine);
        ScriptedReset();
        SetFileFaults();
        Write("start/verrant.ini", firstLine + "\r\nsecond line");
        // The start folder's own static.ini does not stand in for the lost folder.
        Write("start/static.ini", "[***]\r\n");
        EXPECT_EQ(LoadSettings(StartFolder), SettingsLoad::FolderLost);
        EXPECT_EQ(Messages(), Strings({"static,ini failure: static.ini not found in " + firstLine}));
        EXPECT_EQ(CatalogueFolder + MapsPattern, "");
        EXPECT_FALSE(Exists("start/verrant.ini"));
        // Only the settings file is deleted; the start folder and its other files remain.
        EXPECT_TRUE(Exists("start/readme.txt"));
    }
}

TEST_F(SettingsTest, SavingWritesTheFolderWithoutLineEndOrSaysItCannot) {
    const struct {
        FileFaults faults;
        std::string start, left;  // left: what verrant.ini holds afterwards; "" once saved, the folder
        bool saved;
    } cases[] = {
        {{}, "start", "", true},
        {{.failCreate = "verrant.ini"}, "start", "old\r\nmore", false},
        {{.failWriteName = "verrant.ini", .failWriteAfterBytes = 4}, "start", "", false},
        {{}, "gone", "old\r\nmore", false},
    };
    for (const auto& c : cases) {
        const bool saved = c.saved;
        SCOPED_TRACE(c.start + ", left: " + c.left);
        Restart();
        Write("start/verrant.ini", "old\r\nmore");
        SetFileFaults(c.faults);
        MakeFolderCurrent(catalogue);
        EXPECT_EQ(SavePath(catalogue, Folder(c.start)), saved);
        const std::string said = saved ? "Path saved: Path saved in verrant.ini"
                                       : "Path not saved: Can't write verrant.ini in " + Folder(c.start);
        EXPECT_EQ(Messages(), Strings{said});
        EXPECT_EQ(Read("start/verrant.ini"), saved ? catalogue : c.left);
        EXPECT_FALSE(Exists("Sim/MODS/STD/com/maddox/il2/objects/verrant.ini"));
    }
}

// A folder chosen in this run and not saved stays known when there is nothing to clear.
TEST_F(SettingsTest, ClearDeletesAndForgetsOnlyASavedFolder) {
    // Set by hand, with no settings file to delete.
    CatalogueFolder = catalogue;
    MapsPattern = MapsOfCatalogue();
    ClearPath();
    EXPECT_EQ(CatalogueFolder, catalogue);
    EXPECT_EQ(MapsPattern, MapsOfCatalogue());
    Write("start/verrant.ini", catalogue);
    LoadSettings(StartFolder);
    // The catalogue folder is current now; a file of the same name there is not the settings file.
    Write("Sim/MODS/STD/com/maddox/il2/objects/verrant.ini", "decoy");
    // The first clear deletes verrant.ini and forgets the folder; the second finds nothing to
    // clear.
    ClearPath();
    ClearPath();
    const std::string nothing = "Path cleared failure: Nothing to clear";
    EXPECT_EQ(Messages(), Strings({nothing, "Path cleared: verrant.ini deleted", nothing}));
    EXPECT_TRUE(Exists("Sim/MODS/STD/com/maddox/il2/objects/verrant.ini"));
    EXPECT_EQ(CatalogueFolder + MapsPattern, "");
}

TEST_F(SettingsTest, FirstStartAsksAndSavesTheChosenFolder) {
    ScriptChoosing(Folder("Sim"));  // no static.ini there: the chooser stays open
    ScriptChoosing(catalogue);
    // 0 is a normal end, while a window that cannot be made gives 2.
    EXPECT_EQ(RunVerrant(), 0);
    EXPECT_EQ(Messages(), Strings({Question, "Wrong folder selected: There is no 'static.ini'",
                                   "Path saved: Path saved in verrant.ini"}));
    EXPECT_EQ(Read("start/verrant.ini"), catalogue);
    EXPECT_EQ(MapsPattern, MapsOfCatalogue());
    EXPECT_EQ(ScriptedWindowTitlesOpened(), Strings({Main, Chooser}));
}

TEST_F(SettingsTest, FolderThatCannotBeSavedServesThisRun) {
    // Creating verrant.ini fails, yet the chosen folder is used in this run.
    SetFileFaults({.failCreate = "verrant.ini"});
    ScriptChoosing(catalogue);
    EXPECT_EQ(RunVerrant(), 0);
    EXPECT_EQ(Messages(),
              Strings({Question, "Path not saved: Can't write verrant.ini in " + Folder("start")}));
    EXPECT_EQ(CatalogueFolder, catalogue);
    EXPECT_EQ(MapsPattern, MapsOfCatalogue());
}

TEST_F(SettingsTest, ChooserClosedAtStartAsksAgainAtTheFirstCommand) {
    MakeFolderCurrent("\\");  // a start folder that is a root ends in one backslash
    ScriptedScript(CloseStep(Chooser));
    // Turning the progress list on is why List searching window opens before the chooser asks
    // again for the command.
    ScriptedScript(ControlStep(Main, ProgressToggleId));
    ScriptedScript(MenuStep(Main, CommandNamed("doubled-objects")->menuId));
    EXPECT_EQ(RunVerrant(), 0);
    EXPECT_EQ(StartFolder, "\\");
    EXPECT_EQ(Messages(), Strings({Question}));
    EXPECT_EQ(ScriptedWindowTitlesOpened(), Strings({Main, Chooser, "List searching window", Chooser}));
    // Every window opened is gone when the run ends.
    for (const std::string& title : ScriptedWindowTitlesOpened()) EXPECT_EQ(ScriptedFindWindow(title), 0u);
}

TEST_F(SettingsTest, LostFolderAtStartIsToldWithoutAQuestion) {
    // The saved folder no longer exists, so it is told and no chooser opens.
    Write("start/verrant.ini", Folder("Sim/gone"));
    EXPECT_EQ(RunVerrant(), 0);
    EXPECT_EQ(Messages(), Strings({"static,ini failure: static.ini not found in " + Folder("Sim/gone")}));
    EXPECT_EQ(ScriptedWindowTitlesOpened(), Strings({Main}));
}

TEST_F(SettingsTest, WindowThatCannotBeMadeEndsTheProgramWithAMessage) {
    for (const std::string& title : {Main, Chooser}) {
        SCOPED_TRACE(title);
        Restart();
        // Making this window fails, so the program ends with 2 and the window's title in its last
        // message.
        ScriptedSetWindowFails(title);
        EXPECT_EQ(RunVerrant(), 2);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), "Window failure: Can't open the window " + title);
        for (const std::string& opened : ScriptedWindowTitlesOpened())
            EXPECT_EQ(ScriptedFindWindow(opened), 0u);
    }
}
