// Windows, controls, menus, events, message boxes, environment and processes, held in memory.
#include "scripted_windows.h"

#include <deque>
#include <map>

namespace {

// Windows keyed by handle. Handles only rise, so iterating this map in reverse visits the newest
// window first; NewestOpenWindow and ScriptedFindWindow rely on that. A closed window stays here
// with open set to false, so tests can still inspect it.
std::map<Handle, ScriptedWindow> Windows;
std::map<Handle, ScriptedControl> Controls;
std::map<Handle, std::vector<ScriptedMenuItem>> Menus;
std::vector<std::string> TitlesOpened;
// One counter serves windows, controls and menus. NewHandle pre-increments it, so the first handle
// is 1 and 0 can stand for "none". ScriptedReset leaves it alone, so handles keep rising across
// tests and a handle from an earlier test finds nothing after a reset.
Handle LastHandle = 0;

// Both queues hold steps, not finished events, so each event is built when it is taken.
// WaitForEvent drains PendingSteps before it touches ScriptedSteps, and TakePendingEvent only ever
// reads PendingSteps.
std::deque<ScriptedStep> PendingSteps;
std::deque<ScriptedStep> ScriptedSteps;
// Counts the calls to WaitForEvent that found both queues empty and made up a close request.
int WaitsRunDry = 0;

std::vector<ShownMessage> Messages;
std::vector<StartedProcess> Processes;
std::map<std::string, std::string> Environment;
std::string DesktopFolder;
bool CreateProcessWorks = true, ShellExecuteWorks = true;
// When this is empty, the check in OpenTopWindow lets every title open.
std::string FailingWindowTitle;  // OpenTopWindow of a window with this title fails

Handle NewHandle() { return ++LastHandle; }

// Returns null for any handle not made by AddControl, including 0. Callers use that to ignore
// unknown handles.
ScriptedControl* FindControl(Handle control) {
    auto it = Controls.find(control);
    return it == Controls.end() ? nullptr : &it->second;
}

// The control is stored and gets a handle even when the window is unknown. It is then listed under
// no window, so ControlById and ScriptedControlByKind never find it.
Handle AddControl(Handle window, ScriptedControl control) {
    control.handle = NewHandle();
    auto it = Windows.find(window);
    if (it != Windows.end()) it->second.controls.push_back(control.handle);
    Controls[control.handle] = control;
    return control.handle;
}

ScriptedControl MakeControl(const std::string& kind, const std::string& text, int left, int top, int width,
                            int height, int id) {
    // Fields not named here keep their defaults from ScriptedControl.
    return {.kind = kind, .id = id, .text = text, .left = left, .top = top, .width = width, .height = height};
}

Handle NewMenu() {
    const Handle menu = NewHandle();
    // operator[] registers the new menu with an empty item list.
    Menus[menu];
    return menu;
}

Handle ControlById(Handle window, int id) {
    auto it = Windows.find(window);
    if (it == Windows.end()) return 0;
    // Scans in creation order and returns the first control with that id. Every control listed
    // under a window was also put into Controls by AddControl, so operator[] only finds existing
    // entries here. Labels and text boxes carry id 0, so asking for id 0 returns the first of
    // them.
    for (Handle control : it->second.controls)
        if (Controls[control].id == id) return control;
    return 0;
}

// An event of the newest open window of that title.
Event EventOf(const std::string& windowTitle, EventKind kind = EventKind::Other, int id = 0) {
    // The window is looked up when the step runs, not when the step is built. If no open window
    // has the title, the event's window is 0.
    return {.window = ScriptedFindWindow(windowTitle), .kind = kind, .id = id};
}

// A click on a toggle draws its new state when it is delivered, whoever takes the event.
void Deliver(const Event& event) {
    // Only control clicks change state here. Menu, close and other events pass through untouched.
    if (event.kind != EventKind::Control) return;
    ScriptedControl* control = FindControl(event.control);
    // The flip happens inside WaitForEvent or TakePendingEvent, before the caller sees the event.
    // IsToggleDown therefore already shows the new state: a toggle that starts up is down after
    // one scripted click and up again after two.
    if (control && control->kind == "toggle") control->toggleDown = !control->toggleDown;
}

Handle NewestOpenWindow() {
    // Reverse handle order is newest first, so the most recently opened window that is still open
    // wins.
    for (auto it = Windows.rbegin(); it != Windows.rend(); ++it)
        if (it->second.open) return it->first;
    return 0;
}

}  // namespace

void InitPlatform() {}

//--- windows

Handle OpenTopWindow(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                     FrameStyle frame) {
    // A failing open returns 0 before a handle is drawn, and its title is not added to
    // TitlesOpened.
    if (!FailingWindowTitle.empty() && title == FailingWindowTitle) return 0;
    const Handle handle = NewHandle();
    Windows[handle] = {.handle = handle,
                       .title = title,
                       .left = left,
                       .top = top,
                       .clientWidth = clientWidth,
                       .clientHeight = clientHeight,
                       .frame = frame,
                       .open = true};
    // Only successful opens are recorded, in order and with repeats.
    TitlesOpened.push_back(title);
    return handle;
}

void CloseTopWindow(Handle window) {
    auto it = Windows.find(window);
    // The window is only marked closed, so its record and controls stay inspectable. An unknown
    // handle is ignored.
    if (it != Windows.end()) it->second.open = false;
}

bool IsWindowOpen(Handle window) {
    auto it = Windows.find(window);
    return it != Windows.end() && it->second.open;
}

void ActivateTopWindow(Handle) {}

//--- controls

Handle AddPushButton(Handle window, const std::string& text, int left, int top, int width, int height,
                     int id) {
    return AddControl(window, MakeControl("push", text, left, top, width, height, id));
}

Handle AddToggleButton(Handle window, const std::string& text, int left, int top, int width, int height,
                       int id) {
    return AddControl(window, MakeControl("toggle", text, left, top, width, height, id));
}

// False for an unknown handle, and for any control that was never flipped by a delivered click.
bool IsToggleDown(Handle toggle) {
    const ScriptedControl* control = FindControl(toggle);
    return control && control->toggleDown;
}

Handle AddLabel(Handle window, const std::string& text, int left, int top, int width, int height) {
    return AddControl(window, MakeControl("label", text, left, top, width, height, 0));
}

Handle AddTextBox(Handle window, int left, int top, int width, int height) {
    return AddControl(window, MakeControl("textbox", "", left, top, width, height, 0));
}

void SetControlText(Handle control, const std::string& text) {
    if (ScriptedControl* found = FindControl(control)) found->text = text;
}

Handle AddListControl(Handle window, int left, int top, int width, int height, int id) {
    return AddControl(window, MakeControl("list", "", left, top, width, height, id));
}

void ClearListControl(Handle list) {
    if (ScriptedControl* found = FindControl(list)) found->lines.clear();
}

void AppendListLine(Handle list, std::string_view text, std::string_view more) {
    // The two pieces are joined into one stored line.
    if (ScriptedControl* found = FindControl(list)) found->lines.push_back(std::string(text).append(more));
}

Handle AddProgressBar(Handle window, int left, int top, int width, int height, int minimum, int maximum) {
    ScriptedControl control = MakeControl("progress", "", left, top, width, height, 0);
    control.minimum = minimum;
    control.maximum = maximum;
    return AddControl(window, control);
}

void SetProgressBarPosition(Handle bar, int position) {
    if (ScriptedControl* found = FindControl(bar)) {
        found->position = position;
        // Keeps every position in order, for example 0, 50, 100, so tests can check the whole
        // course of the bar and not just where it ended.
        found->positionsSet.push_back(position);
    }
}

Handle AddFileBrowser(Handle window, int left, int top, int width, int height, int id,
                      const std::string& pathWithPattern) {
    ScriptedControl control = MakeControl("browser", "", left, top, width, height, id);
    control.browserPath = pathWithPattern;
    // The folder runs up to and including the last backslash: "C:\\maps\\*.*" gives "C:\\maps\\".
    // A pattern with no backslash gives an empty folder.
    std::size_t slash = pathWithPattern.rfind('\\');
    control.browserFolder = slash == std::string::npos ? "" : pathWithPattern.substr(0, slash + 1);
    return AddControl(window, control);
}

std::string BrowserCurrentFolder(Handle browser) {
    const ScriptedControl* found = FindControl(browser);
    return found ? found->browserFolder : std::string();
}

bool BrowserSelectedEntry(Handle browser, std::string& name, bool& isFile) {
    const ScriptedControl* found = FindControl(browser);
    // Stays false until a BrowserStep selects a non-empty entry. On false, name and isFile are
    // left as the caller passed them.
    if (!found || !found->browserHasSelection) return false;
    name = found->browserSelection;
    isFile = found->browserSelectionIsFile;
    return true;
}

//--- menus

Handle CreateMenuBar() { return NewMenu(); }
Handle CreateSubMenu() { return NewMenu(); }
void AppendMenuItem(Handle menu, const std::string& text, int id) {
    // operator[] creates an item list for a handle that was never made by NewMenu.
    Menus[menu].push_back({.text = text, .id = id});
}
void AppendMenuSeparator(Handle menu) { Menus[menu].push_back({.separator = true}); }

void AppendSubMenu(Handle menu, const std::string& text, Handle subMenu) {
    Menus[menu].push_back({.text = text, .subMenu = subMenu});
}

bool AttachMenuBar(Handle window, Handle menuBar) {
    auto it = Windows.find(window);
    // Fails for an unknown window or a 0 menu, and leaves the window's menu bar as it was.
    if (it == Windows.end() || menuBar == 0) return false;
    it->second.menuBar = menuBar;
    return true;
}

//--- events

Event WaitForEvent() {
    // Pending steps always come first; the scripted queue is read only once no pending step is
    // left.
    std::deque<ScriptedStep>& source = PendingSteps.empty() ? ScriptedSteps : PendingSteps;
    if (source.empty()) {
        // Nothing scripted is left: close the newest window, so a test cannot hang.
        ++WaitsRunDry;
        // If every window is already closed, this close request carries window 0.
        return {.window = NewestOpenWindow(), .kind = EventKind::CloseRequest};
    }
    // The step is copied and popped before it runs. The event it builds therefore reflects state
    // at the moment of delivery, and the step is gone from the queue whatever it does.
    ScriptedStep step = source.front();
    source.pop_front();
    const Event event = step();
    Deliver(event);
    return event;
}

// Never takes a scripted step and never makes up a close request. An empty pending queue simply
// returns false and leaves event as it was.
bool TakePendingEvent(Event& event) {
    if (PendingSteps.empty()) return false;
    ScriptedStep step = PendingSteps.front();
    PendingSteps.pop_front();
    event = step();
    Deliver(event);
    return true;
}

//--- message box

void ShowMessageBox(const std::string& title, const std::string& text, const FileFailure& behind) {
    // Recorded in call order, together with the file failure that caused the message, for
    // ScriptedMessages to read back.
    Messages.push_back({title, text, behind});
}

//--- environment and processes

std::string EnvironmentValue(const std::string& name) {
    auto it = Environment.find(name);
    // A name that was never set gives an empty string, the same as a name set to "".
    return it == Environment.end() ? std::string() : it->second;
}

std::string SystemWindowsFolder() { return "C:\\WINDOWS"; }

std::string SystemDriveName() { return "C:"; }

std::string DesktopFolderPath() { return DesktopFolder; }

bool StartProcess(const std::string& commandLine, const std::string& workingFolder) {
    // A refused start records nothing, so ScriptedProcesses only lists starts that succeeded.
    if (!CreateProcessWorks) return false;
    Processes.push_back({.commandLine = commandLine, .workingFolder = workingFolder});
    return true;
}

bool ShellExecuteOpen(const std::string& file, const std::string& parameters,
                      const std::string& workingFolder) {
    if (!ShellExecuteWorks) return false;
    // Shell starts leave commandLine empty and are marked throughShell, so tests can tell the two
    // kinds of start apart.
    Processes.push_back(
        {.workingFolder = workingFolder, .throughShell = true, .file = file, .parameters = parameters});
    return true;
}

//--- control and inspection

void ScriptedReset() {
    // Clears all the recorded state and turns both process flags back on. The handle counter is
    // the one thing that is not reset.
    Windows.clear();
    Controls.clear();
    Menus.clear();
    TitlesOpened.clear();
    PendingSteps.clear();
    ScriptedSteps.clear();
    WaitsRunDry = 0;
    Messages.clear();
    Processes.clear();
    Environment.clear();
    DesktopFolder.clear();
    CreateProcessWorks = ShellExecuteWorks = true;
    FailingWindowTitle.clear();
}

const std::vector<ShownMessage>& ScriptedMessages() { return Messages; }
const std::vector<StartedProcess>& ScriptedProcesses() { return Processes; }

Handle ScriptedFindWindow(const std::string& title) {
    for (auto it = Windows.rbegin(); it != Windows.rend(); ++it)
        if (it->second.open && it->second.title == title) return it->first;
    return 0;
}

const ScriptedWindow* ScriptedWindowOf(Handle window) {
    auto it = Windows.find(window);
    return it == Windows.end() ? nullptr : &it->second;
}

const ScriptedControl* ScriptedControlOf(Handle control) { return FindControl(control); }

Handle ScriptedControlByKind(Handle window, const std::string& kind) {
    const ScriptedWindow* found = ScriptedWindowOf(window);
    if (!found) return 0;
    for (Handle control : found->controls)
        if (Controls[control].kind == kind) return control;
    return 0;
}

// operator[] inserts an empty list for an unknown handle. A std::map reference stays valid across
// later inserts, so the returned reference remains usable.
const std::vector<ScriptedMenuItem>& ScriptedMenuItems(Handle menu) { return Menus[menu]; }
std::vector<std::string> ScriptedWindowTitlesOpened() { return TitlesOpened; }
int ScriptedWaitsRunDry() { return WaitsRunDry; }

void ScriptedPushPending(ScriptedStep step) { PendingSteps.push_back(step); }
void ScriptedScript(ScriptedStep step) { ScriptedSteps.push_back(step); }

ScriptedStep MenuStep(const std::string& windowTitle, int id) {
    // The title and id are captured by value; the window is resolved only when the step runs.
    return [=] { return EventOf(windowTitle, EventKind::MenuItem, id); };
}

ScriptedStep ControlStep(const std::string& windowTitle, int controlId) {
    return [=] {
        Event event = EventOf(windowTitle, EventKind::Control, controlId);
        // Looks up the control with that id in the resolved window. If the window or the control
        // is missing, the event's control is 0.
        event.control = ControlById(event.window, controlId);
        return event;
    };
}

ScriptedStep CloseStep(const std::string& windowTitle) {
    return [=] { return EventOf(windowTitle, EventKind::CloseRequest); };
}

ScriptedStep OtherStep(const std::string& windowTitle) {
    return [=] { return EventOf(windowTitle); };
}

ScriptedStep BrowserStep(const std::string& windowTitle, const std::string& folder, const std::string& entry,
                         bool entryIsFile) {
    return [=] {
        Event event = EventOf(windowTitle, EventKind::Control);
        // Uses the window's first browser. If there is none, the control is 0, FindControl returns
        // null, and the event goes out with id 0 and no browser state changed.
        event.control = ScriptedControlByKind(event.window, "browser");
        if (ScriptedControl* browser = FindControl(event.control)) {
            event.id = browser->id;
            browser->browserFolder = folder;
            browser->browserSelection = entry;
            // An empty entry clears the selection, so BrowserSelectedEntry reports nothing
            // selected afterwards.
            browser->browserHasSelection = !entry.empty();
            browser->browserSelectionIsFile = entryIsFile;
        }
        return event;
    };
}

void ScriptedSetEnvironment(const std::string& name, const std::string& value) { Environment[name] = value; }
void ScriptedSetDesktopFolder(const std::string& folder) { DesktopFolder = folder; }

void ScriptedSetProcessStarts(bool createProcessWorks, bool shellExecuteWorks) {
    CreateProcessWorks = createProcessWorks;
    ShellExecuteWorks = shellExecuteWorks;
}

// ScriptedReset clears this title again.
void ScriptedSetWindowFails(const std::string& title) { FailingWindowTitle = title; }
