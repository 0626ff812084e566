// Windows, controls, menus, events, message boxes, environment and processes, held in memory.
#include "platform/windows/headless/headless.h"

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <deque>
#include <map>

namespace {

// Handles come from one counter shared by windows, controls and menus, so the map's order is
// creation order, and walking it backwards meets the newest first. A closed window stays here with
// open false, so tests can still inspect it after closing.
std::map<Handle, HeadlessWindow> Windows;
std::map<Handle, HeadlessControl> Controls;
// Items of each menu in append order; any lookup through operator[] adds an empty list for an
// unknown handle.
std::map<Handle, std::vector<HeadlessMenuItem>> Menus;
std::vector<std::string> TitlesOpened;
// Starts at 0 and is pre-incremented, so the first handle is 1 and 0 stays free to mean "none" or
// failure. HeadlessReset leaves it alone, so a handle kept from an earlier test never matches an
// object made later.
Handle LastHandle = 0;

// Pending steps are taken before any scripted one, by both WaitForEvent and TakePendingEvent;
// scripted steps are taken only by WaitForEvent.
std::deque<HeadlessStep> PendingSteps;
std::deque<HeadlessStep> ScriptedSteps;
int WaitsRunDry = 0;

std::vector<ShownMessage> Messages;
std::function<void(const ShownMessage&)> MessageHook;
std::vector<StartedProcess> Processes;
std::map<std::string, std::string> Environment;
std::string DesktopFolder;
bool CreateProcessWorks = true, ShellExecuteWorks = true;
std::string FailingWindowTitle;  // OpenTopWindow of a window with this title fails
bool EchoListLines = false, EchoMessages = false;

Handle NewHandle() { return ++LastHandle; }

HeadlessControl* FindControl(Handle control) {
    auto it = Controls.find(control);
    return it == Controls.end() ? nullptr : &it->second;
}

// The control is stored even when the window is unknown, but then no window lists it, so
// HeadlessControlById and HeadlessControlByKind cannot find it; only its handle reaches it.
Handle AddControl(Handle window, HeadlessControl control) {
    control.handle = NewHandle();
    auto it = Windows.find(window);
    if (it != Windows.end()) it->second.controls.push_back(control.handle);
    Controls[control.handle] = control;
    return control.handle;
}

HeadlessControl MakeControl(const std::string& kind, const std::string& text, int left, int top, int width,
                            int height, int id) {
    HeadlessControl control;
    control.kind = kind;
    control.text = text;
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
    control.id = id;
    return control;
}

// A click on a toggle draws its new state when it is delivered, whoever takes the event.
void Deliver(const Event& event) {
    if (event.kind != EventKind::Control) return;
    HeadlessControl* control = FindControl(event.control);
    // Two clicks delivered on one toggle bring it back up.
    if (control && control->kind == "toggle") control->toggleDown = !control->toggleDown;
}

// 0 when no window is open.
Handle NewestOpenWindow() {
    for (auto it = Windows.rbegin(); it != Windows.rend(); ++it)
        if (it->second.open) return it->first;
    return 0;
}

}  // namespace

// glibc raises its threshold for giving large blocks their own pages each time such a block is
// freed; later blocks then come from the heap, which keeps what is freed. Fixed, a check that
// follows another in one run does not add its peak to the memory the first left behind.
void InitPlatform() {
#ifdef __GLIBC__
    // Setting the threshold explicitly also stops glibc from adjusting it, so blocks of 128 KiB or
    // more keep getting their own mappings.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

//--- windows

Handle OpenTopWindow(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                     FrameStyle frame) {
    // An empty failing title means no window fails, so a window with an empty title still opens. A
    // failed open takes no handle and adds nothing to TitlesOpened.
    if (!FailingWindowTitle.empty() && title == FailingWindowTitle) return 0;
    HeadlessWindow window;
    window.handle = NewHandle();
    window.title = title;
    window.left = left;
    window.top = top;
    window.clientWidth = clientWidth;
    window.clientHeight = clientHeight;
    window.frame = frame;
    window.open = true;
    Windows[window.handle] = window;
    // Kept even after the window closes, for HeadlessWindowTitlesOpened.
    TitlesOpened.push_back(title);
    return window.handle;
}

// Only marks the window closed; its record, controls and menu bar stay for inspection. Unknown
// handles are ignored.
void CloseTopWindow(Handle window) {
    auto it = Windows.find(window);
    if (it != Windows.end()) it->second.open = false;
}

bool IsWindowOpen(Handle window) {
    auto it = Windows.find(window);
    return it != Windows.end() && it->second.open;
}

void ActivateTopWindow(Handle) {}

//--- controls

Handle AddPushButton(Handle window, const std::string& text, int left, int top, int width, int height, int id) {
    return AddControl(window, MakeControl("push", text, left, top, width, height, id));
}

Handle AddToggleButton(Handle window, const std::string& text, int left, int top, int width, int height, int id) {
    return AddControl(window, MakeControl("toggle", text, left, top, width, height, id));
}

// False for an unknown handle as well as for a toggle that is up.
bool IsToggleDown(Handle toggle) {
    const HeadlessControl* control = FindControl(toggle);
    return control && control->toggleDown;
}

Handle AddLabel(Handle window, const std::string& text, int left, int top, int width, int height) {
    return AddControl(window, MakeControl("label", text, left, top, width, height, 0));
}

Handle AddTextBox(Handle window, int left, int top, int width, int height) {
    return AddControl(window, MakeControl("textbox", "", left, top, width, height, 0));
}

void SetControlText(Handle control, const std::string& text) {
    if (HeadlessControl* found = FindControl(control)) found->text = text;
}

Handle AddListControl(Handle window, int left, int top, int width, int height, int id) {
    return AddControl(window, MakeControl("list", "", left, top, width, height, id));
}

void ClearListControl(Handle list) {
    if (HeadlessControl* found = FindControl(list)) found->lines.clear();
}

// Echoed lines are not kept as well: a run over millions of lines would hold them all.
void AppendListLine(Handle list, std::string_view text, std::string_view more) {
    if (EchoListLines) {
        // Text and more are written back to back with nothing between them; an empty piece writes
        // nothing.
        for (std::string_view part : {text, more})
            if (!part.empty()) std::fwrite(part.data(), 1, part.size(), stdout);
        std::fputc('\n', stdout);
    } else if (HeadlessControl* found = FindControl(list)) {
        // Stored as one line, e.g. "Remove => " and "(3)" become "Remove => (3)".
        found->lines.push_back(std::string(text).append(more));
    }
}

Handle AddProgressBar(Handle window, int left, int top, int width, int height, int minimum, int maximum) {
    HeadlessControl control = MakeControl("progress", "", left, top, width, height, 0);
    control.minimum = minimum;
    control.maximum = maximum;
    return AddControl(window, control);
}

void SetProgressBarPosition(Handle bar, int position) {
    if (HeadlessControl* found = FindControl(bar)) {
        found->position = position;
        // Every call is recorded, repeats included, so a test can check the whole sequence of
        // positions.
        found->positionsSet.push_back(position);
    }
}

Handle AddFileBrowser(Handle window, int left, int top, int width, int height, int id,
                      const std::string& pathWithPattern) {
    HeadlessControl control = MakeControl("browser", "", left, top, width, height, id);
    control.browserPath = pathWithPattern;
    // The folder keeps everything up to and including the last backslash, e.g. "C:\data\*.ini"
    // gives "C:\data\"; with no backslash it is empty.
    std::size_t slash = pathWithPattern.rfind('\\');
    control.browserFolder = slash == std::string::npos ? "" : pathWithPattern.substr(0, slash + 1);
    return AddControl(window, control);
}

std::string BrowserCurrentFolder(Handle browser) {
    const HeadlessControl* found = FindControl(browser);
    return found ? found->browserFolder : std::string();
}

bool BrowserSelectedEntry(Handle browser, std::string& name, bool& isFile) {
    const HeadlessControl* found = FindControl(browser);
    // On false, name and isFile are left as the caller had them.
    if (!found || !found->browserHasSelection) return false;
    name = found->browserSelection;
    isFile = found->browserSelectionIsFile;
    return true;
}

//--- menus

Handle CreateMenuBar() {
    Handle menu = NewHandle();
    // Inserts an empty item list, so HeadlessMenuItems of a new, still empty menu finds it; this
    // never returns 0.
    Menus[menu];
    return menu;
}

Handle CreateSubMenu() {
    Handle menu = NewHandle();
    Menus[menu];
    return menu;
}

void AppendMenuItem(Handle menu, const std::string& text, int id) {
    HeadlessMenuItem item;
    item.text = text;
    item.id = id;
    // An unknown menu handle gets a new list here rather than being refused.
    Menus[menu].push_back(item);
}

void AppendMenuSeparator(Handle menu) {
    HeadlessMenuItem item;
    item.separator = true;
    Menus[menu].push_back(item);
}

void AppendSubMenu(Handle menu, const std::string& text, Handle subMenu) {
    HeadlessMenuItem item;
    item.text = text;
    item.subMenu = subMenu;
    Menus[menu].push_back(item);
}

bool AttachMenuBar(Handle window, Handle menuBar) {
    auto it = Windows.find(window);
    // Refuses an unknown window or a 0 bar, but does not check that the bar was made by
    // CreateMenuBar.
    if (it == Windows.end() || menuBar == 0) return false;
    it->second.menuBar = menuBar;
    return true;
}

//--- events

Event WaitForEvent() {
    // Example: with one pending and two scripted steps, three calls give the pending one, then the
    // scripted ones in order.
    std::deque<HeadlessStep>& source = PendingSteps.empty() ? ScriptedSteps : PendingSteps;
    Event event;
    if (source.empty()) {
        // Nothing scripted is left: close the newest window, so a test cannot hang.
        ++WaitsRunDry;
        // The window is 0 when none is open; the count grows on every dry call, not once.
        event.window = NewestOpenWindow();
        event.kind = EventKind::CloseRequest;
        return event;
    }
    // Copied before pop_front destroys the queued one, and removed before it runs, so a step that
    // queues more steps does not run twice.
    HeadlessStep step = source.front();
    source.pop_front();
    event = step();
    // The step builds the event first, so a toggle flips only once its click is actually taken.
    Deliver(event);
    return event;
}

bool TakePendingEvent(Event& event) {
    // Returns false with event untouched; scripted steps are never taken here.
    if (PendingSteps.empty()) return false;
    HeadlessStep step = PendingSteps.front();
    PendingSteps.pop_front();
    event = step();
    Deliver(event);
    return true;
}

//--- message box

void ShowMessageBox(const std::string& title, const std::string& text) {
    ShownMessage message{title, text};
    // Recorded before the hook runs, so the hook already sees this message in HeadlessMessages.
    Messages.push_back(message);
    if (EchoMessages) {
        // Flushing first keeps echoed list lines ahead of the message when both streams go to one
        // place.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    // Runs synchronously, so steps it queues are taken by the next WaitForEvent or
    // TakePendingEvent.
    if (MessageHook) MessageHook(message);
}

//--- environment and processes

std::string EnvironmentValue(const std::string& name) {
    auto it = Environment.find(name);
    // An unset name and one set to "" both give "".
    return it == Environment.end() ? std::string() : it->second;
}

std::string SystemWindowsFolder() { return "C:\\WINDOWS"; }

std::string SystemDriveName() { return "C:"; }

// Empty until HeadlessSetDesktopFolder sets it.
std::string DesktopFolderPath() { return DesktopFolder; }

bool StartProcess(const std::string& commandLine, const std::string& workingFolder) {
    // When disabled, returns false and records nothing, as with ShellExecuteOpen below.
    if (!CreateProcessWorks) return false;
    StartedProcess process;
    process.commandLine = commandLine;
    process.workingFolder = workingFolder;
    Processes.push_back(process);
    return true;
}

bool ShellExecuteOpen(const std::string& file, const std::string& parameters, const std::string& workingFolder) {
    if (!ShellExecuteWorks) return false;
    StartedProcess process;
    process.throughShell = true;
    process.file = file;
    process.parameters = parameters;
    process.workingFolder = workingFolder;
    Processes.push_back(process);
    return true;
}

//--- control and inspection

void HeadlessReset() {
    Windows.clear();
    Controls.clear();
    Menus.clear();
    TitlesOpened.clear();
    PendingSteps.clear();
    ScriptedSteps.clear();
    WaitsRunDry = 0;
    Messages.clear();
    MessageHook = nullptr;
    Processes.clear();
    Environment.clear();
    DesktopFolder.clear();
    // Back to defaults: starting processes succeeds, no window title fails, and nothing is echoed.
    CreateProcessWorks = ShellExecuteWorks = true;
    FailingWindowTitle.clear();
    EchoListLines = EchoMessages = false;
}

const std::vector<ShownMessage>& HeadlessMessages() { return Messages; }
const std::vector<StartedProcess>& HeadlessProcesses() { return Processes; }

Handle HeadlessFindWindow(const std::string& title) {
    // Closed windows are skipped; among open windows of the same title the highest handle, the
    // newest, wins.
    for (auto it = Windows.rbegin(); it != Windows.rend(); ++it)
        if (it->second.open && it->second.title == title) return it->first;
    return 0;
}

const HeadlessWindow* HeadlessWindowOf(Handle window) {
    auto it = Windows.find(window);
    return it == Windows.end() ? nullptr : &it->second;
}

const HeadlessControl* HeadlessControlOf(Handle control) { return FindControl(control); }

Handle HeadlessControlById(Handle window, int id) {
    const HeadlessWindow* found = HeadlessWindowOf(window);
    if (!found) return 0;
    for (Handle control : found->controls)
        if (Controls[control].id == id) return control;
    return 0;
}

Handle HeadlessControlByKind(Handle window, const std::string& kind) {
    const HeadlessWindow* found = HeadlessWindowOf(window);
    if (!found) return 0;
    for (Handle control : found->controls)
        if (Controls[control].kind == kind) return control;
    return 0;
}

// An unknown handle gets an empty list inserted and returned; the reference stays valid while the
// map keeps that entry.
const std::vector<HeadlessMenuItem>& HeadlessMenuItems(Handle menu) { return Menus[menu]; }
// Returns a copy.
std::vector<std::string> HeadlessWindowTitlesOpened() { return TitlesOpened; }
int HeadlessWaitsRunDry() { return WaitsRunDry; }

void HeadlessPushPending(HeadlessStep step) { PendingSteps.push_back(step); }
void HeadlessScript(HeadlessStep step) { ScriptedSteps.push_back(step); }

HeadlessStep MenuStep(const std::string& windowTitle, int id) {
    // The title is captured by value and looked up only when the step runs, so a step may name a
    // window opened after it was scripted; with no open window of that title the event's window is
    // 0.
    return [=] {
        Event event;
        event.window = HeadlessFindWindow(windowTitle);
        event.kind = EventKind::MenuItem;
        event.id = id;
        return event;
    };
}

HeadlessStep ControlStep(const std::string& windowTitle, int controlId) {
    return [=] {
        Event event;
        event.window = HeadlessFindWindow(windowTitle);
        event.kind = EventKind::Control;
        event.id = controlId;
        // 0 when the window has no control with that id, or when no window was found.
        event.control = HeadlessControlById(event.window, controlId);
        return event;
    };
}

HeadlessStep CloseStep(const std::string& windowTitle) {
    return [=] {
        Event event;
        event.window = HeadlessFindWindow(windowTitle);
        event.kind = EventKind::CloseRequest;
        return event;
    };
}

HeadlessStep OtherStep(const std::string& windowTitle) {
    return [=] {
        Event event;
        // Only the window is set; the kind and other fields keep Event's defaults.
        event.window = HeadlessFindWindow(windowTitle);
        return event;
    };
}

HeadlessStep BrowserStep(const std::string& windowTitle, const std::string& folder, const std::string& entry,
                         bool entryIsFile) {
    return [=] {
        Event event;
        event.window = HeadlessFindWindow(windowTitle);
        event.kind = EventKind::Control;
        event.control = HeadlessControlByKind(event.window, "browser");
        // The browser is changed before the event is returned and delivered. Without a browser the
        // control is 0 and the id keeps its default.
        if (HeadlessControl* browser = FindControl(event.control)) {
            event.id = browser->id;
            browser->browserFolder = folder;
            browser->browserSelection = entry;
            // An empty entry clears the selection, whatever entryIsFile says.
            browser->browserHasSelection = !entry.empty();
            browser->browserSelectionIsFile = entryIsFile;
        }
        return event;
    };
}

void HeadlessOnMessage(std::function<void(const ShownMessage&)> hook) { MessageHook = hook; }
void HeadlessSetEnvironment(const std::string& name, const std::string& value) { Environment[name] = value; }
void HeadlessSetDesktopFolder(const std::string& folder) { DesktopFolder = folder; }

void HeadlessSetProcessStarts(bool createProcessWorks, bool shellExecuteWorks) {
    CreateProcessWorks = createProcessWorks;
    ShellExecuteWorks = shellExecuteWorks;
}

// An empty title turns the failure off again.
void HeadlessSetWindowFails(const std::string& title) { FailingWindowTitle = title; }

void HeadlessEcho(bool listLines, bool messages) {
    EchoListLines = listLines;
    EchoMessages = messages;
}
