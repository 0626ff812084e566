/*
 * Gives each test its own host scratch folder with a Desktop inside, and resets the scripted
 * platform, the file faults and the application state around it. The helpers take paths relative
 * to that folder, so SetUp must run before any of them. RunCheck builds a check's input from the
 * global catalogue folder, the maps pattern and the progress-list switch, which tests set first.
 * WithoutNothingFound filters message lists against the command table.
 */
#include "test_support.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "file_faults.h"
#include "location/derived_paths.h"
#include "scripted_windows.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// A folder of its own for each start: the file layer keeps what it listed of a folder for as long as
// the folder looks unchanged, which a folder made anew under the same name within a clock tick does.
void ScratchTest::SetUp() {
    // starts grows on every SetUp, so each Restart within one test gets the next number, e.g.
    // .../Suite/Test/0 then .../Suite/Test/1.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Inside the build tree: suites of other build trees may run at the same time.
    root = (fs::path(VERRANT_SCRATCH_DIR) / info->test_suite_name() / info->name() / std::to_string(starts++))
               .string();
    fs::remove_all(root);
    fs::create_directories(root + "/Desktop");
    ScriptedReset();
    SetFileFaults();
    ClearAppState();
    ScriptedSetDesktopFolder(Folder("Desktop"));
    ScriptedSetEnvironment("WINDIR", "C:\\WINDOWS");
}

void ScratchTest::TearDown() {
    ScriptedReset();
    SetFileFaults();
    // Removes the test's folder holding every numbered start, but only while no failure is
    // recorded, so a failed test keeps its files to look at.
    if (!HasFailure()) fs::remove_all(fs::path(root).parent_path());
}

std::string ScratchTest::Host(const std::string& relative) const { return root + "/" + relative; }

std::string ScratchTest::Folder(const std::string& relative) const {
    return ProgramPathOf(Host(relative)) + "\\";
}

void ScratchTest::Write(const std::string& relative, const std::string& bytes) const {
    fs::path path = Host(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ScratchTest::Read(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    // A missing file leaves the stream unopened, so the result is an empty string rather than an
    // error.
    return {std::istreambuf_iterator<char>(in), {}};
}

bool ScratchTest::Exists(const std::string& relative) const { return fs::exists(Host(relative)); }

void ScratchTest::UseCatalogue(const std::string& bytes, const std::string& folder) {
    Write(folder + "/static.ini", bytes);
    CatalogueFolder = Folder(folder);
}

Strings ScratchTest::ProgressLines() const {
    const ScriptedControl* list = ScriptedControlOf(ProgressList);
    return list ? list->lines : Strings();
}

Strings ScratchTest::Messages() const {
    Strings shown;
    for (const ShownMessage& message : ScriptedMessages())
        shown.push_back(message.title + ": " + message.text);
    return shown;
}

Strings ScratchTest::MessagesWithReasons() const {
    Strings told;
    for (const ShownMessage& message : ScriptedMessages()) {
        told.push_back(message.title + ": " + message.text);
        if (message.behind) told.push_back(message.behind.Told());
    }
    return told;
}

void ScratchTest::Restart() {
    // TearDown comes first, so the old folder is removed and the platform reset before SetUp takes
    // the next number.
    TearDown();
    SetUp();
}

std::string CrLf(const Strings& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

CheckOutcome RunCheck(const Command& row, const std::function<std::unique_ptr<Check>(CheckRun&)>& make,
                      std::optional<NameWindow> window) {
    CheckInput input;
    input.catalogueFolder = CatalogueFolder;
    input.modsRoot = DeriveModsRoot(CatalogueFolder);
    // Keeps the pattern up to and including its last backslash, e.g. "D:\maps\*.static" gives
    // "D:\maps\"; with no backslash, rfind's npos plus one wraps to 0, giving an empty folder.
    input.mapsFolder = MapsPattern.substr(0, MapsPattern.rfind('\\') + 1);
    SharedReadings readings;
    ReportSink report(row.writes, row.report);
    ProgressListSink progress;
    std::vector<FindingSink*> sinks;
    if (ProgressListOn) sinks.push_back(&progress);
    CheckRun run(input, sinks, report, readings, false, ProgressListOn, false);
    if (window) run.window = *window;
    // A given make replaces the row's own constructor, and either one receives the run with any
    // window already set.
    std::unique_ptr<Check> check = make ? make(run) : row.check(run);
    return RunAlone({*check, run}, row.notOpened ? *row.notOpened : Message());
}

Strings WithoutNothingFound(Strings messages) {
    // std::erase drops every copy of a check's nothing-found line, so repeated runs of one check
    // leave none behind.
    for (const Command& row : Commands)
        if (row.check && row.report.made == ReportMade::AtFirstFinding)
            std::erase(messages, std::string(row.report.noneTitle) + ": " + row.report.noneText);
    return messages;
}
