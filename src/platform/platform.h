// The one seam to the operating system, in two concerns chosen at link time:
//   windows: gui/win32 (verrant.exe) or console (verrant-cli on both systems); the tests script their
//            own, in tests/support
//   files:   files/win32 (verrant.exe, verrant-cli.exe) or files/posix (Linux verrant-cli, unit tests)
// Paths above the seam use "\" as the separator and folders end in "\"; each side maps them to its
// host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Handle = std::uintptr_t;  // a window, control, menu or open file; 0 means none

// A file operation that failed: what was done, to which file, and the system's reason. It comes back
// with the result that failed, through the last parameter of the operations below (null where the
// caller has no use for it); nothing keeps a latest failure. Empty while nothing failed.
struct FileFailure {
    std::string operation;  // "open", "read", "write", "create", "replace", "list", "enter"
    std::string path;       // in SystemPathOf form
    std::string reason;     // in the system's words
    explicit operator bool() const { return !reason.empty(); }
    // "path: reason", as a message's file failure is told; "" while none.
    std::string Told() const { return reason.empty() ? std::string() : path + ": " + reason; }
};

// The folder as the program writes folders, ending in "\"; "" gives "\".
inline std::string WithTrailingBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// Once at start: common controls (version 6, as the manifest asks) and COM single-threaded. (The
// Windows file layer switches critical-error boxes off by itself: a drive that is not ready just fails.)
void InitPlatform();

//--- windows

struct FrameStyle {
    bool systemMenu = false;    // system menu with a close box
    bool sizingBorder = false;  // never minimize or maximize boxes
};

// Opens and shows a top-level window whose client area has the given size.
Handle OpenTopWindow(const std::string& title, int left, int top, int clientWidth, int clientHeight,
                     FrameStyle frame);
void CloseTopWindow(Handle window);
bool IsWindowOpen(Handle window);
void ActivateTopWindow(Handle window);

//--- controls: positions are in the client area; ids come back in control events

Handle AddPushButton(Handle window, const std::string& text, int left, int top, int width, int height,
                     int id);
// A push button that stays down after a click and comes up at the next one.
Handle AddToggleButton(Handle window, const std::string& text, int left, int top, int width, int height,
                       int id);
bool IsToggleDown(Handle toggle);
Handle AddLabel(Handle window, const std::string& text, int left, int top, int width, int height);
// A text box with a sunken edge, for showing a path.
Handle AddTextBox(Handle window, int left, int top, int width, int height);
void SetControlText(Handle control, const std::string& text);

//--- single-column list: insertion order, vertical scroll bar, never scrolls to a new line

Handle AddListControl(Handle window, int left, int top, int width, int height, int id);
void ClearListControl(Handle list);
// The line is text followed by more: a long catalogue line comes as its own bytes, never joined.
void AppendListLine(Handle list, std::string_view text, std::string_view more = {});

//--- progress bar

Handle AddProgressBar(Handle window, int left, int top, int width, int height, int minimum, int maximum);
void SetProgressBarPosition(Handle bar, int position);

//--- file browser list: drives at the top level, then one folder at a time

// pathWithPattern: a folder ending in "\" followed by a pattern ("*.*"), or the pattern alone for
// the top level.
Handle AddFileBrowser(Handle window, int left, int top, int width, int height, int id,
                      const std::string& pathWithPattern);
std::string BrowserCurrentFolder(Handle browser);  // ends in "\"; "" at the top level
// False when nothing is selected; isFile is false for folders, drives and the parent entry.
bool BrowserSelectedEntry(Handle browser, std::string& name, bool& isFile);

//--- menus

Handle CreateMenuBar();
Handle CreateSubMenu();
void AppendMenuItem(Handle menu, const std::string& text, int id);
void AppendMenuSeparator(Handle menu);
void AppendSubMenu(Handle menu, const std::string& text, Handle subMenu);
bool AttachMenuBar(Handle window, Handle menuBar);

//--- events

enum class EventKind { MenuItem, Control, CloseRequest, Other };

struct Event {
    Handle window = 0;  // the top-level window the event belongs to
    EventKind kind = EventKind::Other;
    int id = 0;          // menu item id or control id
    Handle control = 0;  // the control, for control events
};

// Blocks until an event is there; the event has been delivered to its window.
Event WaitForEvent();
// Takes one pending event without waiting, delivered to its window; false when none is pending.
bool TakePendingEvent(Event& event);

//--- message box: one OK button, no icon, modal over the program's windows

// behind: the file operation whose failure the message tells, when one is: the desktop's box shows
// the message alone, verrant-cli's console adds the file and the reason.
void ShowMessageBox(const std::string& title, const std::string& text, const FileFailure& behind = {});

//--- environment and processes

// The variable's value, "" when unset; no length limit.
std::string EnvironmentValue(const std::string& name);
std::string SystemWindowsFolder();  // without a trailing "\"
std::string SystemDriveName();      // "C:"
// The desktop folder through the shell's item list (id 0), ending in "\"; "" when unknown.
std::string DesktopFolderPath();
// Starts a process in a normal window without waiting; workingFolder "" means our own.
bool StartProcess(const std::string& commandLine, const std::string& workingFolder);
bool ShellExecuteOpen(const std::string& file, const std::string& parameters,
                      const std::string& workingFolder);

//--- current folder and files; names are bare or full paths

// A path as this system writes it in a message: "/" on Linux, the program path itself on Windows.
std::string SystemPathOf(const std::string& programPath);
// The program's form of a path the user gave: absolute, "\" separators, no trailing "\"; a relative
// path is taken from the folder the program started in, whatever folder is current since.
std::string ProgramPathOf(const std::string& systemPath);

bool MakeFolderCurrent(const std::string& folder, FileFailure* failure = nullptr);
std::string CurrentFolder();  // as the system gives it, without a trailing "\" added

Handle OpenForReading(const std::string& name, FileFailure* failure = nullptr);
// Bytes read into buffer; 0 at the end of the file or on a failure.
std::size_t ReadBytes(Handle file, char* buffer, std::size_t size);
// The first read, write or flush of the open file that failed: tells a failure from the end of the
// file. Empty while none did.
FileFailure FailureOf(Handle file);
bool WriteBytes(Handle file, const char* data, std::size_t size);
// Writes everything out to the disk before returning.
bool FlushToDisk(Handle file);
// False when buffered data could not be written.
bool CloseFile(Handle file);
// Removes a plain file; a link, a folder or anything else at the name stays.
bool RemoveFile(const std::string& name);
// A file of this run's own among the system's temporary files, for writing and reading back; it has
// no name anyone else sees, and is gone once closed or the run ends.
Handle CreateScratchFile(FileFailure* failure = nullptr);
// Reads a file again from its start.
bool ReadFromStart(Handle file);

//--- a file that shows under its name only whole (reports and lists)

// Creates "<name>.tmp" beside the name, exclusively, for writing. What is at the name is looked at
// first and never written: anything but a plain file this run could write (a link, hard or
// symbolic, a folder, a pipe, a device, a write-protected file) refuses the creation; a plain file is
// removed at once, so no older copy outlives a run that fails or is killed. A "<name>.tmp" that a dead
// run left is removed first; one that a live run still writes makes the creation fail. 0 on failure.
Handle CreateWhole(const std::string& name, FileFailure* failure = nullptr);
// Writes the file out to the disk, closes it and moves it to its name in one step. False when any of
// that failed; then neither name holds it. CloseFile instead of this discards the file.
bool PutInPlace(Handle file, FileFailure* failure = nullptr);

//--- rewriting a file in place, one run at a time

enum class FileClaim {
    Taken,      // the file is the caller's to rewrite until ReleaseClaim
    NotOpened,  // no plain file there that can be read
    ReadOnly,   // marked read-only, so never replaced
    Busy,       // another run holds it
};
// Takes the file the name names (a link is followed to its target) for a rewrite in place. The
// claim keeps every other claim out until it is released or its process ends, so a run that died
// holds nothing; it never keeps a reader out.
FileClaim ClaimForRewrite(const std::string& name, Handle& claim, FileFailure* failure = nullptr);
// Creates the claimed file's replacement for writing where nothing is at the name yet (a link
// there is not followed), with the claimed file's mode and, where the system lets, its owner. No
// other writer gets in while it is open. 0 when anything is at the name or it cannot be made.
Handle CreateReplacement(Handle claim, const std::string& name, FileFailure* failure = nullptr);
// Writes the replacement out to the disk, closes it and puts it in the place of the claimed file
// (of a link's target) in one step. When that fails the replacement keeps its own name.
bool ReplaceClaimedFile(Handle claim, Handle replacement, FileFailure* failure = nullptr);
void ReleaseClaim(Handle claim);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool isLink = false;  // a symbolic link, junction or other reparse point: its target is elsewhere
};

// What a folder is on its volume, the same through every path that reaches it.
struct FileIdentity {
    std::uint64_t volume = 0, index = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
};
// False when the folder cannot be opened to tell.
bool FolderIdentity(const std::string& folder, FileIdentity& identity, FileFailure* failure = nullptr);
// The same for a file the name reaches, links followed; false when there is none.
bool FileIdentityOf(const std::string& name, FileIdentity& identity);

// Lists a folder given as a pattern ("C:\mods\*.*"); "." and ".." come first, as the system gives
// them. False when the folder cannot be listed.
bool ListFolder(const std::string& pattern, std::vector<FolderEntry>& entries,
                FileFailure* failure = nullptr);
