// Windows and controls are handles with nothing behind them but a toggle's state and whether a window
// is open: a command that waits for the user finds its window closed, as nobody is there to answer.
#include "platform/console/console.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

Handle LastHandle = 0;
std::set<Handle> OpenWindows;
std::string ReportFolder;
bool PrintProgress = false;

Handle NewHandle() { return ++LastHandle; }

void Print(std::FILE* to, std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), to);
}

}  // namespace

void ConsoleSetReportFolder(const std::string& folder) { ReportFolder = folder; }
void ConsolePrintProgress(bool print) { PrintProgress = print; }

// glibc raises its threshold for giving large blocks their own pages each time such a block is
// freed; later blocks then come from the heap, which keeps what is freed. Fixed, a check that
// follows another in one run does not add its peak to the memory the first left behind.
void InitPlatform() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

//--- windows and controls

Handle OpenTopWindow(const std::string&, int, int, int, int, FrameStyle) {
    Handle window = NewHandle();
    OpenWindows.insert(window);
    return window;
}

void CloseTopWindow(Handle window) { OpenWindows.erase(window); }
bool IsWindowOpen(Handle window) { return OpenWindows.count(window) > 0; }
void ActivateTopWindow(Handle) {}

Handle AddPushButton(Handle, const std::string&, int, int, int, int, int) { return NewHandle(); }
Handle AddToggleButton(Handle, const std::string&, int, int, int, int, int) { return NewHandle(); }
bool IsToggleDown(Handle) { return false; }
Handle AddLabel(Handle, const std::string&, int, int, int, int) { return NewHandle(); }
Handle AddTextBox(Handle, int, int, int, int) { return NewHandle(); }
void SetControlText(Handle, const std::string&) {}

Handle AddListControl(Handle, int, int, int, int, int) { return NewHandle(); }
void ClearListControl(Handle) {}

// The two parts are written as they are: a line of any length is never joined in memory.
void AppendListLine(Handle, std::string_view text, std::string_view more) {
    if (!PrintProgress) return;
    Print(stdout, text);
    Print(stdout, more);
    std::fputc('\n', stdout);
}

Handle AddProgressBar(Handle, int, int, int, int, int, int) { return NewHandle(); }
void SetProgressBarPosition(Handle, int) {}

Handle AddFileBrowser(Handle, int, int, int, int, int, const std::string&) { return NewHandle(); }
std::string BrowserCurrentFolder(Handle) { return ""; }
bool BrowserSelectedEntry(Handle, std::string&, bool&) { return false; }

Handle CreateMenuBar() { return NewHandle(); }
Handle CreateSubMenu() { return NewHandle(); }
void AppendMenuItem(Handle, const std::string&, int) {}
void AppendMenuSeparator(Handle) {}
void AppendSubMenu(Handle, const std::string&, Handle) {}
bool AttachMenuBar(Handle, Handle) { return true; }

//--- events: nobody is there, so the newest window is closed

Event WaitForEvent() {
    Event event;
    event.window = OpenWindows.empty() ? 0 : *OpenWindows.rbegin();
    event.kind = EventKind::CloseRequest;
    return event;
}

bool TakePendingEvent(Event&) { return false; }

//--- messages

void ShowMessageBox(const std::string& title, const std::string& text, const FileFailure& behind) {
    std::fflush(stdout);  // after the progress lines that came before it
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (behind) std::fprintf(stderr, "verrant-cli: %s\n", behind.Told().c_str());
}

//--- environment and processes: no viewer is started, the report is where the user asked for it

std::string EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

std::string SystemWindowsFolder() { return ""; }
std::string SystemDriveName() { return ""; }
std::string DesktopFolderPath() { return ReportFolder; }
bool StartProcess(const std::string&, const std::string&) { return true; }
bool ShellExecuteOpen(const std::string&, const std::string&, const std::string&) { return true; }
