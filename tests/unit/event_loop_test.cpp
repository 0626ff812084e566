#include "shell/event_loop.h"

#include "app/app_state.h"
#include "scripted_windows.h"
#include "shell/main_window.h"
#include "test_support.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

const std::string Main = "Verrant V.1.3";
const std::string ProgressTitle = "List searching window";
const std::string Chooser = "Searching static.ini";
const std::string TwoAs = "[buildings.House$A]\r\n[buildings.House$A]\r\n";

// The menu ids the tests click, as the menu bar's test pins them.
enum : int {
    MenuMissingObjects = 2,
    MenuDoubledObjects,
    MenuRenumber = 6,
    MenuDenumber,
    MenuSavePath = 11,
    MenuClearPath,
    MenuCredit
};

ScriptedStep ToggleClick() { return ControlStep(Main, ProgressToggleId); }

// The pending steps arrive while the command of the step runs, as clicks made during it would.
ScriptedStep WhileRunning(std::vector<ScriptedStep> pending, ScriptedStep step) {
    return [=] {
        for (const ScriptedStep& each : pending) ScriptedPushPending(each);
        return step();
    };
}

// The toggle, the list's state and its window, as "down on open".
std::string ToggleState() {
    return std::string(IsToggleDown(ProgressToggle) ? "down" : "up") + (ProgressListOn ? " on" : " off") +
           (ProgressWindow == 0            ? " none"
            : IsWindowOpen(ProgressWindow) ? " open"
                                           : " closed");
}

// Runs the check between two events, when the command before it has ended.
ScriptedStep Look(std::function<void()> check) {
    return [=] {
        check();
        return OtherStep(Main)();
    };
}

class EventLoopTest : public ScratchTest {
   protected:
    void SetUp() override {
        ScratchTest::SetUp();
        Write("start/readme.txt", "");
        StartFolder = Folder("start");
        OpenMainWindow();
        catalogue = Folder("Sim/mods/STD/com/maddox/il2/objects");
        Write("Sim/mods/STD/com/maddox/il2/objects/static.ini", TwoAs);
    }
    std::string catalogue;
};

}  // namespace

// A close request ends the loop from the progress list window too, and so does the Close item: nothing
// scripted after either runs. The main window's close box is MissingObjectsWindowOpensWithoutAFolder's.
TEST_F(EventLoopTest, CloseRequestFromAnyWindowEndsTheLoop) {
    for (const ScriptedStep& close : {CloseStep(ProgressTitle), MenuStep(Main, MenuClose)}) {
        Restart();
        ScriptedScript(ToggleClick());
        ScriptedScript(close);
        ScriptedScript(MenuStep(Main, MenuClearPath));
        RunMainEventLoop();
        EXPECT_EQ(ScriptedWaitsRunDry(), 0);
        EXPECT_EQ(Messages(), Strings{});
    }
}

TEST_F(EventLoopTest, ToggleOnOffOnGivesANewEmptyList) {
    CatalogueFolder = catalogue;
    Handle first = 0;
    ScriptedScript(ToggleClick());
    ScriptedScript(MenuStep(Main, MenuDoubledObjects));
    ScriptedScript(Look([&] {
        first = ProgressWindow;
        EXPECT_EQ(ToggleState(), "down on open");
        EXPECT_FALSE(ProgressLines().empty());
    }));
    ScriptedScript(ToggleClick());
    ScriptedScript(Look([&] {
        EXPECT_FALSE(IsWindowOpen(first));
        EXPECT_EQ(ToggleState(), "up off none");
    }));
    ScriptedScript(ToggleClick());
    ScriptedScript(CloseStep(Main));
    RunMainEventLoop();
    EXPECT_EQ(ToggleState(), "down on open");
    EXPECT_NE(ProgressWindow, first);
    EXPECT_EQ(ProgressLines(), Strings{});
    EXPECT_EQ(ScriptedWindowTitlesOpened(), Strings({Main, ProgressTitle, ProgressTitle}));
}

// Events of other windows, the credit item and ids no item has do nothing.
TEST_F(EventLoopTest, EventsOfOtherWindowsCreditAndUnusedIdsDoNothing) {
    Write("start/verrant.ini", catalogue);
    ScriptedScript(ToggleClick());
    ScriptedScript(MenuStep(ProgressTitle, MenuClearPath));
    ScriptedScript(MenuStep(ProgressTitle, MenuDoubledObjects));
    ScriptedScript(MenuStep(ProgressTitle, MenuClose));
    ScriptedScript(ControlStep(ProgressTitle, OpenCatalogueButtonId));
    ScriptedScript(ControlStep(ProgressTitle, ProgressToggleId));
    int pastTheItems = 0;
    for (const Command& command : Commands)
        if (command.menuText) pastTheItems = std::max(pastTheItems, command.menuId + 1);
    for (int id : {int(MenuCredit), 10, 0, pastTheItems}) ScriptedScript(MenuStep(Main, id));
    ScriptedScript(OtherStep(Main));
    RunMainEventLoop();
    EXPECT_EQ(ScriptedWaitsRunDry(), 1);
    EXPECT_EQ(ScriptedWindowTitlesOpened(), Strings({Main, ProgressTitle}));
    EXPECT_EQ(Messages(), Strings{});
    EXPECT_TRUE(ScriptedProcesses().empty());
    EXPECT_TRUE(Exists("start/verrant.ini"));
    EXPECT_EQ(ToggleState(), "down on open");
}

// A click dropped during a check redraws the toggle only; the next click the loop sees takes the
// toggle's state as it is then.
TEST_F(EventLoopTest, ToggleStateIsTakenAtTheNextClickTheLoopSees) {
    CatalogueFolder = catalogue;
    ScriptedScript(WhileRunning({ToggleClick()}, MenuStep(Main, MenuDoubledObjects)));
    ScriptedScript(Look([] { EXPECT_EQ(ToggleState(), "down off none"); }));
    ScriptedScript(ToggleClick());
    ScriptedScript(Look([] { EXPECT_EQ(ToggleState(), "up off none"); }));

    Handle opened = 0;
    ScriptedScript(ToggleClick());
    ScriptedScript(WhileRunning({ToggleClick()}, MenuStep(Main, MenuDoubledObjects)));
    ScriptedScript(Look([&] {
        opened = ProgressWindow;
        EXPECT_EQ(ToggleState(), "up on open");
    }));
    ScriptedScript(ToggleClick());
    ScriptedScript(CloseStep(Main));
    RunMainEventLoop();
    EXPECT_EQ(ToggleState(), "down on open");
    EXPECT_EQ(ProgressWindow, opened);
    EXPECT_FALSE(ProgressLines().empty());
}

TEST_F(EventLoopTest, EventsPendingDuringACommandAreDropped) {
    CatalogueFolder = catalogue;
    Write("start/verrant.ini", catalogue);
    ScriptedScript(WhileRunning({MenuStep(Main, MenuClearPath), ControlStep(Main, OpenCatalogueButtonId),
                                 ToggleClick(), CloseStep(Main)},
                                MenuStep(Main, MenuDoubledObjects)));
    ScriptedScript(Look([&] {
        EXPECT_TRUE(Exists("start/verrant.ini"));
        EXPECT_EQ(Messages(), Strings{});
        EXPECT_EQ(ScriptedProcesses().size(), 1u);
        EXPECT_FALSE(ProgressListOn);
    }));
    ScriptedScript(MenuStep(Main, MenuClearPath));
    RunMainEventLoop();
    EXPECT_EQ(Messages(), Strings({"Path cleared: verrant.ini deleted"}));
    EXPECT_EQ(ScriptedWaitsRunDry(), 1);
}

// Every menu item and button reaches its own command, asking for the folder first while none is known.
TEST_F(EventLoopTest, CommandsThatNeedTheFolderAskForIt) {
    // What the commands that end with a message box say, beside a check that finds nothing in this
    // catalogue; the others open what they wrote in the viewer.
    const std::map<int, Strings> said = {
        {MenuSavePath, {"Path saved: Path saved in verrant.ini"}},
        {MenuRenumber, {"Renumber static.ini: Done"}},
        {MenuDenumber, {"Denumber static.ini: Done"}},
    };
    for (const Command& row : Commands) {
        if (!row.menuId || !row.needsCatalogueFolder) continue;
        SCOPED_TRACE(row.menuId);
        Restart();
        ScriptedStep command =
            row.menuId == OpenCatalogueButtonId ? ControlStep(Main, row.menuId) : MenuStep(Main, row.menuId);
        ScriptedScript(command);
        ScriptedScript(CloseStep(Chooser));
        ScriptedScript(Look([&] {
            EXPECT_EQ(ScriptedWindowTitlesOpened(), Strings({Main, Chooser}));
            EXPECT_EQ(Messages(), Strings{});
            EXPECT_TRUE(ScriptedProcesses().empty());
            EXPECT_EQ(CatalogueFolder, "");
        }));
        ScriptedScript(command);
        ScriptedScript(BrowserStep(Chooser, catalogue, "static.ini", true));
        ScriptedScript(ChooserOkStep());
        RunMainEventLoop();
        EXPECT_EQ(CatalogueFolder, catalogue);
        Strings messages = said.count(row.menuId) ? said.at(row.menuId) : Strings{};
        if (row.check && row.report.made == ReportMade::AtFirstFinding &&
            !Exists("Desktop/" + std::string(row.writes)))
            messages = {std::string(row.report.noneTitle) + ": " + row.report.noneText};
        EXPECT_EQ(Messages(), messages);
        if (messages.empty() && row.writes) {
            EXPECT_TRUE(Exists("Desktop/" + std::string(row.writes)));
        }
        EXPECT_EQ(Exists("start/verrant.ini"), row.menuId == MenuSavePath);
        // Reports open in the viewer; Open static.ini opens the catalogue in its own folder.
        EXPECT_EQ(ScriptedProcesses().size(), messages.empty() ? 1u : 0u);
        if (row.menuId == OpenCatalogueButtonId) {
            EXPECT_EQ(ScriptedProcesses()[0].workingFolder, catalogue);
        }
    }
}

TEST_F(EventLoopTest, MissingObjectsWindowOpensWithoutAFolder) {
    ScriptedScript(MenuStep(Main, MenuMissingObjects));
    ScriptedScript(CloseStep("Searching missing objects"));
    ScriptedScript(CloseStep(Main));
    RunMainEventLoop();
    EXPECT_EQ(ScriptedWindowTitlesOpened(), Strings({Main, "Searching missing objects"}));
    EXPECT_EQ(CatalogueFolder, "");
    EXPECT_EQ(ScriptedWaitsRunDry(), 0);
}

// The menu bar's titles, items and their ids as the desktop program has always shown them, a command
// added since standing where its row puts it; every item but Close and the credit runs the command of
// its id in the table, and every command the table gives a menu id stands in the menu once.
TEST_F(EventLoopTest, MenuBarHoldsEveryMenuCommandOfTheTable) {
    const std::string references = "Search/.. reference stuff/.. ";
    const Strings always = {"File/Close 1",
                            "Search/.. missing objects 2",
                            "Search/.. doubled objects 3",
                            "Search/.. irregular entrys 4",
                            "Search/-",
                            references + "wrong sim references 5",
                            references + "doubled used sims 14",
                            references + "empty references 15",
                            "Numeration/Renumber static.ini 6",
                            "Numeration/Denumber static.ini 7",
                            "Create/.. objects list for FMB 8",
                            "Create/.. objects list for FMB+ 9",
                            "Path/Save path to static.ini/maps folder 11",
                            "Path/Clear path to static.ini/maps folder 12",
                            "?/Verrant V.1.3 - keeps your static.ini tidy 13"};
    Strings shown;
    std::vector<int> ids;
    std::function<void(Handle, const std::string&)> walk = [&](Handle menu, const std::string& path) {
        for (const ScriptedMenuItem& item : ScriptedMenuItems(menu)) {
            std::string line = path + (item.separator ? "-" : item.text);
            if (item.id) line.append(" ").append(std::to_string(item.id));
            if (item.subMenu)
                walk(item.subMenu, line + "/");
            else if (std::ranges::count(always, line))
                shown.push_back(line);
            if (item.id) ids.push_back(item.id);
        }
    };
    walk(ScriptedWindowOf(MainWindow)->menuBar, "");
    EXPECT_EQ(shown, always);
    for (const Command& command : Commands)
        if (command.menuId != 0 && command.menuId != OpenCatalogueButtonId) {
            EXPECT_EQ(std::count(ids.begin(), ids.end(), command.menuId), 1) << command.menuId;
        }
}
