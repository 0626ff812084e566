// The windows seam held in memory, for tests: they script events and read back what the program
// showed.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <string>
#include <vector>

struct ScriptedControl {
    std::string kind = {};  // "push", "toggle", "label", "textbox", "list", "progress", "browser"
    Handle handle = 0;
    int id = 0;
    std::string text = {};
    int left = 0, top = 0, width = 0, height = 0;
    bool toggleDown = false;
    std::vector<std::string> lines = {};         // list control
    int minimum = 0, maximum = 0, position = 0;  // progress bar
    std::vector<int> positionsSet = {};          // every position the bar was set to
    std::string browserPath = {};                // as given when created
    std::string browserFolder = {}, browserSelection = {};
    bool browserHasSelection = false, browserSelectionIsFile = false;
};

struct ScriptedMenuItem {
    std::string text = {};
    int id = 0;  // 0 for separators and sub-menus
    bool separator = false;
    Handle subMenu = 0;
};

struct ScriptedWindow {
    Handle handle = 0;
    std::string title;
    int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
    FrameStyle frame;
    bool open = false;
    Handle menuBar = 0;
    std::vector<Handle> controls = {};  // in creation order
};

struct ShownMessage {
    std::string title, text;
    FileFailure behind;
};

struct StartedProcess {
    std::string commandLine = {}, workingFolder = {};
    bool throughShell = false;
    std::string file = {}, parameters = {};  // shell execute only
};

void ScriptedReset();

// What the program did.
const std::vector<ShownMessage>& ScriptedMessages();
const std::vector<StartedProcess>& ScriptedProcesses();
Handle ScriptedFindWindow(const std::string& title);  // the newest open window of that title; 0 if none
const ScriptedWindow* ScriptedWindowOf(Handle window);
const ScriptedControl* ScriptedControlOf(Handle control);
Handle ScriptedControlByKind(Handle window, const std::string& kind);  // the first of that kind
const std::vector<ScriptedMenuItem>& ScriptedMenuItems(Handle menu);
std::vector<std::string> ScriptedWindowTitlesOpened();  // every window ever opened, in order
int ScriptedWaitsRunDry();                              // how often WaitForEvent found no scripted event

// Events. A step runs when its event arrives and gives the event; it may change control state
// first (a browser pick). Pending steps are seen by TakePendingEvent and WaitForEvent; scripted
// steps arrive only through WaitForEvent, after the pending ones.
using ScriptedStep = std::function<Event()>;
void ScriptedPushPending(ScriptedStep step);
void ScriptedScript(ScriptedStep step);
ScriptedStep MenuStep(const std::string& windowTitle, int id);
ScriptedStep ControlStep(const std::string& windowTitle, int controlId);
ScriptedStep CloseStep(const std::string& windowTitle);
ScriptedStep OtherStep(const std::string& windowTitle);
// Points the browser of that window at a folder and selects an entry ("" selects nothing).
ScriptedStep BrowserStep(const std::string& windowTitle, const std::string& folder, const std::string& entry,
                         bool entryIsFile);

// Environment and the shell.
void ScriptedSetEnvironment(const std::string& name, const std::string& value);
void ScriptedSetDesktopFolder(const std::string& folder);  // ends in "\", as the desktop path does
void ScriptedSetProcessStarts(bool createProcessWorks, bool shellExecuteWorks);
void ScriptedSetWindowFails(const std::string& title);  // opening a window of this title fails
