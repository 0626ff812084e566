// The end-to-end driver: works verrant.exe's windows under Wine as a user would, compares its reports and
// rewrites with verrant-cli.exe's, checks the Win32 file layer; a line per scenario, then "N passed, M
// failed".
//   e2e_driver.exe PROGRAM PROBE_DLL SHOTS_FOLDER VERRANT_CLI DESKTOP_FOLDER
// The work folder holds the demo tree twice, "demo" and "demo-cli", and the generated "mesh-big".
#include "commands/command_table.h"
#include "platform/platform.h"
#include "probe.h"
#include "shell/main_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

Strings Failures;  // of the running scenario
PROCESS_INFORMATION App = {};
HWND Main = nullptr;
std::string ProgramPath, ProbeLibrary, ShotsFolder, CliPath, Desktop;  // folders end in "\\"
const std::string WorkRoot = E2E_WORK_FOLDER, CatalogueTail = "mods\\std\\com\\maddox\\il2\\objects\\";
const std::string Catalogue = WorkRoot + "demo\\" + CatalogueTail;  // the program's

// A failed expectation is noted and the scenario goes on; a failed requirement ends the scenario.
void Expect(bool ok, const std::string& what) { ok ? void() : Failures.push_back(what); }

void Require(bool ok, const std::string& what) { ok ? void() : throw std::runtime_error(what); }

void ExpectLines(const Strings& actual, const Strings& expected, const std::string& what) {
    auto [seen, wanted] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (seen != actual.end() || wanted != expected.end())
        Failures.push_back(what + ": line " + std::to_string(seen - actual.begin() + 1) + " is \"" +
                           (seen == actual.end() ? "(none)" : *seen) + "\", expected \"" +
                           (wanted == expected.end() ? "(none)" : *wanted) + "\"");
}

std::string Work(const std::string& relative) { return WorkRoot + relative; }

bool Within(int milliseconds, const std::function<bool()>& done) {
    for (int waited = 0; !done(); waited += 20, Sleep(20))
        if (waited >= milliseconds) return false;
    return true;
}

Strings FileLines(const std::string& path) {
    std::ifstream file(path);  // in text mode, which drops the "\r" of "\r\n"
    Strings lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    Require(file.is_open(), "can read " + path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The file a name reaches, links followed, as the system tells it; "" when nothing is there. Under Wine
// this alone tells a Unix link to a file from the file itself.
std::string Reached(const std::string& name) {
    HANDLE file = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    char path[1024];
    DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    return length > 0 && length < sizeof path ? std::string(path, length) : "";
}

// Whether the link at the name still reaches the file, the file keeping its bytes.
bool StillLinks(const std::string& link, const std::string& file, const std::string& bytes) {
    return !Reached(file).empty() && Reached(link) == Reached(file) && FileBytes(file) == bytes;
}

// Another process's text comes back as UTF-16 under Wine whatever the call; the program's is ASCII.
std::string WindowText(HWND window) {
    static wchar_t text[1 << 20];
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1 << 20, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &length);
    return std::string(text, text + length);
}

// Visible top-level windows of the program by a part of the title and the class: all are its main thread's.
std::vector<HWND> TopWindows(const std::string& titlePart, const char* windowClass = nullptr) {
    std::vector<HWND> found;
    for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, windowClass, nullptr));)
        if (GetWindowThreadProcessId(window, nullptr) == App.dwThreadId && IsWindowVisible(window) &&
            WindowText(window).find(titlePart) != std::string::npos)
            found.push_back(window);
    return found;
}

HWND Notepad(const std::string& file) { return FindWindowA("Notepad", (file + " - Notepad").c_str()); }

HWND WaitForWindow(const std::string& title, int ms = 10000, const char* windowClass = nullptr) {
    std::vector<HWND> found;
    Require(Within(ms, [&] { return !(found = TopWindows(title, windowClass)).empty(); }), title + " opens");
    return found[0];
}

bool Gone(HWND window) {
    return Within(5000, [&] { return !IsWindowVisible(window); });  // false for a window that is no more
}

HWND Control(HWND window, const char* windowClass, int index = 0) {
    HWND before = index ? Control(window, windowClass, index - 1) : nullptr;
    return FindWindowExA(window, before, windowClass, nullptr);
}

void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

void ChooseMenuItem(int id) {
    SetForegroundWindow(Main);  // as a click into its menu bar would
    PostMessageA(Main, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// The test script watches for NAME.request files and takes a screenshot for each.
void Screenshot(const std::string& name) {
    Sleep(300);  // let every window finish painting
    std::string request = ShotsFolder + name + ".request";
    std::ofstream(request) << name;
    Within(15000, [&] { return !std::filesystem::exists(request); });
}

PROCESS_INFORMATION Launch(std::string line, const char* folder) {
    STARTUPINFOA startup = {.cb = sizeof startup};
    PROCESS_INFORMATION process = {};
    Require(CreateProcessA(nullptr, line.data(), nullptr, nullptr, 0, 0, nullptr, folder, &startup, &process),
            line + " starts");
    return process;
}

// verrant-cli.exe run from the work folder to its end: its exit status and its lines, by default both
// streams in one file (Wine keeps pipes open).
struct CliRun {
    DWORD status = 99;
    Strings lines;
};

CliRun RunCli(const std::string& arguments, const std::string& errors = " 2>&1") {
    std::string cli = "\"" + CliPath + "\" " + arguments;
    PROCESS_INFORMATION process =
        Launch("cmd /c \"" + cli + " >cli-output.txt" + errors + "\"", WorkRoot.c_str());
    CliRun run;
    bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    GetExitCodeProcess(process.hProcess, &run.status);
    CloseHandle(process.hThread), CloseHandle(process.hProcess);
    Require(ended, cli + " ends");
    run.lines = FileLines(Work("cli-output.txt"));
    return run;
}

bool Says(const CliRun& run, const std::string& start) {
    return std::ranges::any_of(run.lines, [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// Starts verrant.exe in a start folder of its own, with a settings file if given, and hooks in the probe
// (the hook ends with the program's thread).
void Start(const std::string& name, const std::string& settings = "") {
    std::string folder = Work("start\\" + name + "\\");
    std::filesystem::create_directories(folder);
    if (!settings.empty()) std::ofstream(folder + "verrant.ini", std::ios::binary) << settings;
    App = Launch("\"" + ProgramPath + "\"", folder.c_str());
    Main = WaitForWindow("Verrant V.1.3");
    HMODULE library = LoadLibraryA(ProbeLibrary.c_str());
    auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, "ProbeHook")));
    Require(SetWindowsHookExA(WH_GETMESSAGE, hook, library, App.dwThreadId), "the probe hooks in");
}

void Close(bool byCloseBox = false) {
    byCloseBox ? (void)PostMessageA(Main, WM_SYSCOMMAND, SC_CLOSE, 0) : ChooseMenuItem(1);
    DWORD code = 99;
    Expect(WaitForSingleObject(App.hProcess, 5000) == WAIT_OBJECT_0 &&
               GetExitCodeProcess(App.hProcess, &code) && code == 0,
           std::string(byCloseBox ? "the close box" : "\"Close\"") + " ends the program with exit code 0");
}

Strings Probe(HWND window, ProbeRequest request, int row = 0) {
    static const UINT message = RegisterWindowMessageA(PROBE_MESSAGE_NAME);
    DeleteFileA(PROBE_ANSWER_FILE);
    PostMessageA(window, message, request, row);
    Require(Within(5000, [&] { return std::filesystem::exists(PROBE_ANSWER_FILE); }), "the probe answers");
    return FileLines(PROBE_ANSWER_FILE);
}

// The chooser's path box, or the status line of the missing objects window.
bool PathBoxShows(HWND window, const std::string& text) {
    return Within(5000, [&] { return WindowText(Control(window, "Edit")) == text; });
}

// Selects or opens a row of a window's file browser by its name; opening one reaches the path given.
void UseRow(HWND window, const std::string& name, ProbeRequest how, const std::string& reached = "") {
    Strings rows = Probe(window, ProbeRows);
    auto row = std::find(rows.begin(), rows.end(), name);
    Require(row != rows.end(), "the browser shows \"" + name + "\"");
    Probe(window, how, static_cast<int>(row - rows.begin()));
    Require(reached.empty() || PathBoxShows(window, reached), "opening \"" + name + "\" shows " + reached);
}

// Opens each folder of the path below the browser's current folder by Enter, checking the path box.
void BrowseDown(HWND chooser, std::string reached, const std::string& path) {
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, '\\');)
        UseRow(chooser, folder, ProbeEnterRow, reached += folder + "\\");
}

// A message box: title, text, no icon, its owner if given (a box shown while no window of the program is
// in front has none), every other window of the program disabled while it shows and enabled after OK.
void ConfirmMessage(const std::string& title, const std::string& text, HWND owner = nullptr) {
    HWND box = WaitForWindow(title, 10000, "#32770");
    Sleep(50);  // let it finish drawing before it is read
    std::string seen = WindowText(box) + ": " + WindowText(GetDlgItem(box, 0xFFFF));
    Expect(seen == title + ": " + text, "message box \"" + seen + "\", expected " + title + ": " + text);
    Expect(!owner || GetWindow(box, GW_OWNER) == owner, title + " is owned by " + WindowText(owner));
    // The icon static is there even with no icon; what counts is whether it holds one.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Expect(SendMessageW(child, STM_GETICON, 0, 0) == 0, title + " has no icon");
    std::vector<HWND> others = TopWindows("");
    for (HWND window : others)
        Expect(window == box || !IsWindowEnabled(window), WindowText(window) + " is disabled under " + title);
    Click(GetDlgItem(box, IDOK));
    Require(Gone(box), title + " goes away with OK");
    for (HWND window : others)
        Expect(Within(2000, [&] { return !IsWindow(window) || IsWindowEnabled(window); }),
               WindowText(window) + " is enabled again after " + title);
}

// Each window's place, client size and frame; its controls in creation order: class, text, place, traits;
// then its menu.
const std::map<std::string, Strings> Layouts = {
    {"Verrant V.1.3",
     {"250,250 270x110 caption sysmenu sizing", "Button\tOpen static.ini\t5,15 80x22",
      "Button\tList searching\t5,50 80x22 toggle"}},
    {"Searching static.ini",
     {"300,320 324x365 caption sysmenu sizing", "Static\tSelect folder with static.ini \t10,10 284x20",
      "SysListView32\t\t10,30 304x250 sunken columns Name,Type,Modified", "Edit\t\t10,300 304x20 sunken",
      "Button\tOK\t289,330 25x25"}},
    {"Searching missing objects",
     {"300,320 324x365 caption sysmenu sizing",
      "Static\tSelect mod maps file of type 'actors.static' to examine\t10,10 284x20",
      "SysListView32\t\t10,30 304x250 sunken columns Name,Type,Modified", "Edit\t\t10,300 304x20 sunken",
      "Button\tClose\t10,330 50x25", "Button\tOK\t289,330 25x25"}},
    {"List searching window", {"650,320 370x470 caption noclose", "ListBox\t\t10,20 350x430 sunken"}},
    {"Wait", {"400,340 180x40 caption noclose", "msctls_progress32\t\t10,10 160x20"}},
};

HWND CheckLayout(const std::string& title) {
    HWND window = WaitForWindow(title);
    Strings expected = Layouts.at(title);
    // The main window's menu as the command table makes it: a line a menu, item (after its id) or dividing
    // line, indented by its depth.
    for (const MenuLine& line : title == "Verrant V.1.3" ? MainMenuLines() : std::vector<MenuLine>())
        expected.push_back(std::string(2 * line.depth, ' ') + (line.id ? std::to_string(line.id) + " " : "") +
                           line.text);
    ExpectLines(Probe(window, ProbeLayout), expected, "layout of \"" + title + "\"");
    return window;
}

void ExpectNotepadShows(const std::string& file, const std::string& bytes) {
    auto shows = [&] { return Notepad(file) && WindowText(Control(Notepad(file), "Edit")) == bytes; };
    Expect(Within(10000, shows), "Notepad shows the bytes of " + file);
}

// A command, by its menu item or by run, whose file and progress lines must be verrant-cli.exe's: a report
// shown in Notepad, or "demo"'s catalogue rewritten as "demo-cli"'s, then "Done".
void ExpectAsCli(const Command& command, const std::string& options, HWND progress,
                 const std::function<void()>& run = nullptr) {
    const std::string arguments = CliWords(command) + options, file = command.writes;
    bool rewrite = file == "static.ini";
    std::string mine = (rewrite ? Catalogue : Desktop) + file;
    std::string theirs = (rewrite ? Work("demo-cli\\" + CatalogueTail) : Work("cli\\")) + file;
    Strings lines = RunCli(arguments + " --progress --report-dir cli", "").lines;  // its progress lines
    std::string expected = FileBytes(theirs);
    run ? run() : ChooseMenuItem(command.menuId);
    rewrite ? ConfirmMessage(command.menuText, "Done", Main) : ExpectNotepadShows(file, expected);
    Expect(FileBytes(mine) == expected, file + " is verrant-cli.exe's after " + arguments);
    if (!lines.empty())  // the lists write none
        ExpectLines(Probe(progress, ProbeRows), lines, "progress lines of " + arguments);
}

void ProgramFileResources() {
    std::string data(GetFileVersionInfoSizeA(ProgramPath.c_str(), nullptr), '\0');
    void* product = nullptr;
    UINT length = 0;
    GetFileVersionInfoA(ProgramPath.c_str(), 0, data.size(), data.data());
    VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\ProductName", &product, &length);
    Expect(product && static_cast<char*>(product) == std::string("Verrant"), "the product name is Verrant");
    Expect(ExtractIconExA(ProgramPath.c_str(), -1, nullptr, nullptr, 0) >= 1, "verrant.exe carries an icon");
}

void FirstStartChooserAndMainWindow() {
    Start("first");
    ConfirmMessage("Path to static.ini", "Select path to static.ini (..\\mods\\STD\\com\\..\\objects) first",
                   Main);
    HWND chooser = CheckLayout("Searching static.ini"), ok = Control(chooser, "Button");
    Expect(std::ranges::count(Probe(chooser, ProbeRows), "Documents"), "the top level shows Documents");
    UseRow(chooser, "C:\\", ProbeDoubleClickRow, "C:\\");  // a drive
    Screenshot("chooser");
    BrowseDown(chooser, "C:\\", Work("demo\\mods\\").substr(3));
    Click(ok);
    ConfirmMessage("Wrong folder selected", "There is no 'static.ini'", chooser);
    Expect(IsWindowVisible(chooser) && PathBoxShows(chooser, Work("demo\\mods\\")), "the chooser stays open");
    UseRow(chooser, "..", ProbeEnterRow, Work("demo\\"));
    BrowseDown(chooser, Work("demo\\"), CatalogueTail);
    UseRow(chooser, "static.ini", ProbeSelectRow, Catalogue + "static.ini");  // a file shows after its folder
    Click(ok);
    ConfirmMessage("Path saved", "Path saved in verrant.ini");
    Expect(Gone(chooser), "the chooser closes once a folder is taken");
    Expect(FileBytes(Work("start\\first\\verrant.ini")) == Catalogue, "verrant.ini holds the folder alone");
    CheckLayout("Verrant V.1.3");
    Screenshot("main-window");
    Close(true);
}

void CommandsAgainstCli() {
    std::string theirs = " --catalogue " + Work("demo-cli\\" + CatalogueTail);
    Start("commands", Catalogue);
    HWND toggle = Control(Main, "Button", 1);
    Click(toggle);
    HWND progress = CheckLayout("List searching window"), list = Control(progress, "ListBox");
    Expect(SendMessageA(toggle, BM_GETCHECK, 0, 0) == BST_CHECKED, "the toggle stays down");
    // Every command of the menu that verrant-cli has too, but the map's with its window of its own: the
    // checks on the program's catalogue, the rewrites and lists on a copy of it.
    bool first = true;
    for (const Command& command : Commands) {
        if (!command.menuText || !command.cliName || command.takesMap) continue;
        ExpectAsCli(command, command.check ? " --catalogue " + Catalogue : theirs, progress);
        if (!std::exchange(first, false)) continue;
        SetForegroundWindow(progress);
        Screenshot("progress-list");
    }
    // Denumbering's lines, which the lists leave, are more than the list shows at once.
    Expect(SendMessageA(list, LB_GETTOPINDEX, 0, 0) == 0 && (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL),
           "the progress list shows a scroll bar and does not scroll to new lines");
    // A list written last leaves the desktop current, where a decoy waits for a misdirected Notepad.
    std::ofstream(Desktop + "static.ini") << "decoy\n";
    Click(Control(Main, "Button"));
    ExpectNotepadShows("static.ini", FileBytes(Catalogue + "static.ini"));
    Click(toggle);
    Expect(Gone(progress) && SendMessageA(toggle, BM_GETCHECK, 0, 0) == BST_UNCHECKED, "the toggle comes up");
    Click(toggle);
    Expect(Probe(WaitForWindow("List searching window"), ProbeRows).empty(), "a new progress list is empty");
    Close();
}

void MissingObjectsWindow() {
    std::string map = Work("demo\\mods\\mapmods\\maps\\Coast\\actors.static");
    const Command& mapCheck = *std::ranges::find_if(Commands, &Command::takesMap);
    Start("map", Catalogue);
    Click(Control(Main, "Button", 1));
    HWND progress = WaitForWindow("List searching window");
    ChooseMenuItem(mapCheck.menuId);
    HWND window = CheckLayout("Searching missing objects"), ok = Control(window, "Button", 1);
    ExpectLines(Probe(window, ProbeRows), {"..", "Coast"}, "the file list on the maps folder");
    UseRow(window, "Coast", ProbeDoubleClickRow);
    auto opened = [&] { return Probe(window, ProbeRows) == Strings{"..", "actors.static"}; };
    Expect(Within(5000, opened), "a double click opens the map's folder");
    UseRow(window, "actors.static", ProbeSelectRow, "..." + map.substr(map.size() - 40));  // cut to 43
    Screenshot("missing-objects");
    ExpectAsCli(mapCheck, " --map " + map, progress, [&] { Click(ok); });
    Expect(IsWindowVisible(window), "the window stays open after a check");
    Click(Control(window, "Button", 0));
    Expect(Gone(window), "\"Close\" closes the window");
    Close();
}

void WaitWindowDuringLongRun() {
    Start("mesh-big", Work("mesh-big\\" + CatalogueTail));
    ChooseMenuItem(5);
    HWND wait = CheckLayout("Wait"), bar = Control(wait, PROGRESS_CLASSA);
    Expect(SendMessageW(bar, PBM_GETRANGE, TRUE, 0) == 0 && SendMessageW(bar, PBM_GETRANGE, FALSE, 0) == 35,
           "the bar runs from 0 to 35");
    // The bar seen to move while the window is open, then the picture, while the search goes on.
    LRESULT highest = 0;
    auto watch = [&](bool untilMoved) {
        for (int waited = 0; IsWindowVisible(wait) && waited < 60000 && !(untilMoved && highest > 0);
             waited += 20, Sleep(20))
            highest = std::max(highest, SendMessageW(bar, PBM_GETPOS, 0, 0));
    };
    watch(true);
    Expect(IsWindowVisible(wait), "the Wait window stays open while the bar moves");
    Screenshot("wait-window");
    watch(false);
    Expect(!IsWindowVisible(wait), "the Wait window closes at the end of the run");
    Expect(highest > 0 && highest <= 35, "the bar moves within its range: " + std::to_string(highest));
    Expect(Within(20000, [&] { return Notepad("Missing_3do.txt"); }), "Notepad opens Missing_3do.txt");
    Expect(FileBytes(Desktop + "Missing_3do.txt").find("Gen19999") != std::string::npos, "it lists them all");
    Close();
}

// While the program rewrites a catalogue, held there, verrant-cli.exe refuses to rewrite it too; the
// program's rewrite then ends whole.
void SecondRewriteRefuses() {
    std::string folder = Work("rewrite\\"), catalogue = folder + "static.ini",
                text = "[***]\r\nTitle Generated\r\n";
    for (int i = 0; i < 1000; ++i) text += "[buildings.House$Gen" + std::to_string(i) + "]\r\n";
    std::filesystem::create_directories(folder);
    std::ofstream(catalogue, std::ios::binary) << text;
    Start("second-rewrite", folder);
    Click(Control(Main, "Button", 1));  // with the list on, the rewrite lets events through: it takes a while
    WaitForWindow("List searching window");
    ChooseMenuItem(6);
    Require(Within(20000, [&] { return std::filesystem::exists(catalogue + ".tmp"); }),
            "the program's rewrite makes static.ini.tmp");
    SuspendThread(App.hThread);
    // Shared with no deletion: no other run takes the live run's file for a leftover.
    Expect(!DeleteFileA((catalogue + ".tmp").c_str()), "another process cannot remove a live static.ini.tmp");
    CliRun cli = RunCli("renumber --catalogue " + folder);
    ResumeThread(App.hThread);
    Expect(cli.status == 2 && Says(cli, "static.ini failure: Can't write static.ini.tmp"),
           "verrant-cli.exe refuses a catalogue that is being rewritten: " +
               (cli.lines.empty() ? "" : cli.lines[0]));
    Within(60000, [&] { return !std::filesystem::exists(catalogue + ".tmp"); });
    ConfirmMessage("Renumber static.ini", "Done", Main);
    Expect(
        FileBytes(catalogue).rfind("[***]\r\nTitle Generated\r\n(0)\r\n[buildings.House$Gen0]\r\n", 0) == 0,
        "the program's rewrite is whole");
    Close();
}

// What verrant-cli.exe promises about files, one case at a time in "files\", where run-e2e.sh made the
// symbolic links (Wine shows a Unix link to a file as the file itself, not as a reparse point).
struct FilePromise {
    std::string promise;
    std::function<void()> arrange;
    std::string arguments;
    int status;        // -1: either 0 or 2
    std::string says;  // the start of a line of its output; "" for none
    std::function<bool()> holds;
};

void CliFilePromises() {
    const std::string folder = Work("files\\"), catalogue = folder + "cat\\static.ini";
    const std::string text = "[***]\r\n[buildings.House]\r\n[buildings.House]\r\n";
    const std::string numbered = "[***]\r\n(0)\r\n[buildings.House]\r\n(1)\r\n[buildings.House]\r\n";
    const std::string onCatalogue = " --catalogue " + folder + "cat\\";
    auto put = [&](DWORD attributes) {
        SetFileAttributesA(catalogue.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::ofstream(catalogue, std::ios::binary) << text;
        SetFileAttributesA(catalogue.c_str(), attributes);
    };
    HANDLE held = INVALID_HANDLE_VALUE;
    CliRun run;  // of the promise being checked
    const FilePromise promises[] = {
        {"renumber keeps static.ini's hidden and system attributes",
         [&] { put(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM); }, "renumber" + onCatalogue, 0,
         "Renumber static.ini: Done",
         [&] {
             DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;  // FileBytes requires the file
             return FileBytes(catalogue) == numbered &&
                    (GetFileAttributesA(catalogue.c_str()) & kept) == kept;
         }},
        {"a read-only static.ini is not replaced", [&] { put(FILE_ATTRIBUTE_READONLY); },
         "renumber" + onCatalogue, 2, "static.ini failure: Can't replace static.ini",
         [&] { return FileBytes(catalogue) == text; }},
        {"the reason names the file with \"\\\"", [] {}, "renumber --catalogue C:/verrant-e2e/files/none/", 2,
         "verrant-cli: C:\\verrant-e2e\\files\\none\\static.ini: ", [] { return true; }},
        {"the catalogue folder found in a tree is named with \"\\\"", [] {},
         "fmb-list --tree C:/verrant-e2e/demo-cli/mods --report-dir files", 0,
         "verrant-cli: catalogue folder C:\\verrant-e2e\\demo-cli\\mods\\std\\com\\maddox\\il2\\objects\\",
         [] { return true; }},
        {"a hard link at a report's name is refused and its other name keeps its bytes",
         [&] {
             put(FILE_ATTRIBUTE_NORMAL);
             std::ofstream(folder + "hard\\other.txt", std::ios::binary) << "kept\r\n";
             CreateHardLinkA((folder + "hard\\Doubled_objects.txt").c_str(),
                             (folder + "hard\\other.txt").c_str(), nullptr);
         },
         "doubled-objects" + onCatalogue + " --report-dir files\\hard", 2,
         "Report failure: Can't write Doubled_objects.txt",
         [&] { return FileBytes(folder + "hard\\other.txt") == "kept\r\n"; }},
        {"a symbolic link at a report's name is refused and its target keeps its bytes", [] {},
         "doubled-objects" + onCatalogue + " --report-dir files\\symbolic", 2,
         "verrant-cli: C:\\verrant-e2e\\files\\symbolic\\Doubled_objects.txt: a link",
         [&] { return FileBytes(folder + "symbolic\\target.txt") == "kept\n"; }},
        {"so is one to a file of the same name in another folder: the link stays, the file keeps its bytes",
         [] {}, "doubled-objects" + onCatalogue + " --report-dir files\\same-name\\cli", 2,
         "Report failure: Can't write Doubled_objects.txt",
         [&] {
             return Says(run, "verrant-cli: " + folder + "same-name\\cli\\Doubled_objects.txt: a link") &&
                    StillLinks(folder + "same-name\\cli\\Doubled_objects.txt",
                               folder + "elsewhere\\cli\\Doubled_objects.txt", "kept\n");
         }},
        // Wine tells no path of 268 characters or more that a handle reaches, here the file's.
        {"and one to such a file whose path is too long for the system to tell", [] {},
         "doubled-objects" + onCatalogue + " --report-dir files\\same-name\\long", 2,
         "Report failure: Can't write Doubled_objects.txt",
         [&] {
             return Says(run, "verrant-cli: " + folder + "same-name\\long\\Doubled_objects.txt: a link") &&
                    FileBytes(folder + "deep\\Doubled_objects.txt") == "kept\n" &&
                    FileBytes(folder + "same-name\\long\\Doubled_objects.txt") == "kept\n";
         }},
        {"a plain older report at a report's name is replaced",
         [&] {
             std::filesystem::create_directories(folder + "plain");
             std::ofstream(folder + "plain\\Doubled_objects.txt", std::ios::binary) << "older\n";
         },
         "doubled-objects" + onCatalogue + " --report-dir files\\plain", 1, "",
         [&] {
             std::string report = FileBytes(folder + "plain\\Doubled_objects.txt");
             return report.find("Double object (0) => (1): buildings.House") != std::string::npos &&
                    !std::filesystem::exists(folder + "plain\\Doubled_objects.txt.tmp");
         }},
        {"so is one in a report folder reached through a link, in the folder the link reaches", [] {},
         "doubled-objects" + onCatalogue + " --report-dir files\\folder-linked", 1, "",
         [&] {
             return FileBytes(folder + "folder-real\\Doubled_objects.txt") ==
                        FileBytes(folder + "plain\\Doubled_objects.txt") &&
                    !std::filesystem::exists(folder + "folder-real\\Doubled_objects.txt.tmp");
         }},
        {"a static.ini that is a symbolic link is rewritten at its target", [] {},
         "renumber --catalogue " + folder + "linked", 0, "Renumber static.ini: Done",
         [&] { return FileBytes(folder + "real\\static.ini") == numbered; }},
        // Wine tells no path of 260 characters or more that a handle reaches: the rewrite is refused there.
        {"one whose target's path is 260 characters or more stays a link", [] {},
         "renumber --catalogue " + folder + "long-linked", -1, "",
         [&] {
             return FileBytes(folder + "deep\\static.ini") == FileBytes(folder + "long-linked\\static.ini");
         }},
        {"every map is checked: through a folder link once, not again through links back up", [] {},
         "missing-objects --all-maps --catalogue " + folder + "maplinks\\" + CatalogueTail +
             " --report-dir files\\maplinks",
         1, "4 maps checked, 2 with missing objects, 6 names missing, 0 not map files",
         [&] {
             return FileBytes(folder + "maplinks\\Missing_objects_all_maps.txt")
                        .find("\r\nMap: Far\\actors.static\r\n") != std::string::npos;
         }},
        {"a static.ini.tmp that another process writes is no leftover: it stays, and the rewrite stops",
         [&] {
             put(FILE_ATTRIBUTE_NORMAL);
             held = CreateFileA((catalogue + ".tmp").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
             WriteFile(held, "live", 4, nullptr, nullptr);
         },
         "renumber" + onCatalogue, 2, "static.ini failure: Can't write static.ini.tmp",
         [&] { return FileBytes(catalogue + ".tmp") == "live" && FileBytes(catalogue) == text; }},
        {"a static.ini.tmp that nobody holds is a leftover and goes", [&] { CloseHandle(held); },
         "renumber" + onCatalogue, 0, "Renumber static.ini: Done",
         [&] { return !std::filesystem::exists(catalogue + ".tmp") && FileBytes(catalogue) == numbered; }},
    };
    for (const FilePromise& promise : promises) {
        promise.arrange();
        run = RunCli(promise.arguments);
        std::string output;
        for (const std::string& line : run.lines) output += " | " + line;
        bool exited =
            promise.status >= 0 ? run.status == DWORD(promise.status) : run.status == 0 || run.status == 2;
        Expect(exited && (promise.says.empty() || Says(run, promise.says)) && promise.holds(),
               promise.promise + ": exit " + std::to_string(run.status) + output);
    }
    put(FILE_ATTRIBUTE_NORMAL);
}

// verrant.exe writes its reports on the desktop, here moved for one run to a folder reached through a
// link, where a link at one report's name reaches a file of the same name in another folder and another
// report's name holds an older report.
void ProgramRefusesLinkAtReportName() {
    const std::string desktop = Work("files\\app-desktop\\"), folder = Work("files\\same-name\\app\\"),
                      other = Work("files\\elsewhere\\app\\");
    const char* const key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY shellFolders = nullptr;
    Require(RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &shellFolders) ==
                ERROR_SUCCESS,
            "the user's shell folders can be read");
    DWORD type = 0, size = MAX_PATH;
    char usual[MAX_PATH] = "";
    RegQueryValueExA(shellFolders, "Desktop", nullptr, &type, reinterpret_cast<BYTE*>(usual), &size);
    Require(type == REG_SZ || type == REG_EXPAND_SZ, "the desktop is a shell folder");
    struct Restore {  // whatever ends the scenario
        HKEY key;
        DWORD type, size;
        const char* usual;
        ~Restore() {
            RegSetValueExA(key, "Desktop", 0, type, reinterpret_cast<const BYTE*>(usual), size);
            RegCloseKey(key);
        }
    } restore{shellFolders, type, size, usual};
    RegSetValueExA(shellFolders, "Desktop", 0, REG_SZ, reinterpret_cast<const BYTE*>(desktop.c_str()),
                   static_cast<DWORD>(desktop.size() + 1));
    auto writing = [](const char* file) -> const Command& {
        return *std::ranges::find_if(
            Commands, [&](const Command& row) { return row.writes && row.writes == std::string_view(file); });
    };
    const Command &doubled = writing("Doubled_objects.txt"), &irregular = writing("Irregular_entrys.txt");
    std::ofstream(folder + irregular.writes, std::ios::binary) << "older\n";
    RunCli(CliWords(irregular) + " --catalogue " + Catalogue + " --report-dir cli");
    const std::string expected = FileBytes(Work("cli\\") + irregular.writes);
    Start("link-at-report", Catalogue);
    ChooseMenuItem(doubled.menuId);
    ConfirmMessage("Report failure", "Can't write Doubled_objects.txt", Main);
    Expect(StillLinks(folder + "Doubled_objects.txt", other + "Doubled_objects.txt", "kept\n"),
           "the link at Doubled_objects.txt stays, and the file it reaches keeps its bytes");
    Expect(!std::filesystem::exists(folder + "Doubled_objects.txt.tmp"),
           "no Doubled_objects.txt.tmp is left");
    ChooseMenuItem(irregular.menuId);
    ExpectNotepadShows(irregular.writes, expected);
    Expect(FileBytes(folder + irregular.writes) == expected,
           std::string("the older ") + irregular.writes + " is replaced by verrant-cli.exe's");
    Close();
}

// The Win32 file layer itself, for what nothing above shows: whole files, a live temporary file, a folder
// link in a listing (Wine marks one as a reparse point), a folder's identity through a link.
void Win32FileLayer() {
    const std::string folder = Work("files\\layer\\"), name = folder + "report.txt",
                      temporary = name + ".tmp";
    std::ofstream(name, std::ios::binary) << "old";
    Handle whole = CreateWhole(name);
    Require(whole != 0 && WriteBytes(whole, "new", 3), "CreateWhole makes report.txt.tmp");
    Expect(!std::filesystem::exists(name), "the older report is gone at once");
    Expect(!RemoveFile(temporary) && CreateWhole(name) == 0 && std::filesystem::exists(temporary),
           "a live run's report.txt.tmp is neither removed nor taken");
    Expect(PutInPlace(whole) && FileBytes(name) == "new" && !std::filesystem::exists(temporary),
           "PutInPlace moves it whole to its name");
    std::ofstream(temporary, std::ios::binary) << "left";
    whole = CreateWhole(name);
    Expect(whole != 0 && CloseFile(whole) && !std::filesystem::exists(temporary) &&
               !std::filesystem::exists(name),
           "a leftover goes, and CloseFile discards the file made whole");
    std::vector<FolderEntry> entries;
    auto isLink = [](const FolderEntry& entry) {
        return entry.name == "up" && entry.isFolder && entry.isLink;
    };
    Expect(ListFolder(folder + "*.*", entries) && std::ranges::any_of(entries, isLink),
           "a folder link lists as a link");
    FileIdentity here, throughLink;
    Expect(FolderIdentity(folder, here) && FolderIdentity(folder + "up\\layer\\", throughLink) &&
               here == throughLink,
           "a folder is the same folder through a link");
    FileFailure failure;
    Expect(
        !FolderIdentity(folder + "none", here, &failure) && failure.Told().rfind(folder + "none: ", 0) == 0,
        "a folder that is not there is named in the reason");
}

int Passed = 0, Failed = 0;

// Runs a scenario, then ends what it left running: any Notepad, and the program.
void Run(const char* name, void (*scenario)()) {
    Failures.clear();
    try {
        scenario();
    } catch (const std::exception& error) {
        Failures.push_back(std::string("stopped: ") + error.what());
    }
    for (HWND notepad = nullptr; (notepad = FindWindowExA(nullptr, notepad, "Notepad", nullptr));)
        PostMessageA(notepad, WM_CLOSE, 0, 0);
    TerminateProcess(App.hProcess, 99), WaitForSingleObject(App.hProcess, 5000);  // harmless once ended
    CloseHandle(App.hThread), CloseHandle(App.hProcess);
    App = {};
    ++(Failures.empty() ? Passed : Failed);
    std::printf("%s: %s\n", Failures.empty() ? "PASS" : "FAIL", name);
    for (const std::string& failure : Failures) std::printf("    %s\n", failure.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int, char** argv) {
    ProgramPath = argv[1], ProbeLibrary = argv[2], ShotsFolder = argv[3] + std::string("\\");
    CliPath = argv[4], Desktop = argv[5] + std::string("\\");
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    Run("program file: version resource and icon", ProgramFileResources);
    Run("first start: question, chooser, settings file; main window, menu", FirstStartChooserAndMainWindow);
    Run("progress list; commands against verrant-cli.exe; Open static.ini", CommandsAgainstCli);
    Run("missing objects window: layout, browser, report against verrant-cli.exe", MissingObjectsWindow);
    Run("the Wait window during a long mesh search", WaitWindowDuringLongRun);
    Run("a second rewrite refuses while the program rewrites the catalogue", SecondRewriteRefuses);
    Run("verrant-cli.exe: attributes, read-only, links, reasons, a held static.ini.tmp", CliFilePromises);
    Run("verrant.exe refuses a link at a report's name to a file of that name elsewhere",
        ProgramRefusesLinkAtReportName);
    Run("the Win32 file layer: whole files, a live temporary file, a folder link, folder identity",
        Win32FileLayer);
    std::printf("%d passed, %d failed\n", Passed, Failed);
    return Failed == 0 ? 0 : 1;
}
