#include "test_support.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "platform/files/posix/posix_files.h"
#include "platform/windows/headless/headless.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

Strings Told;  // messages as "Title: text", each followed by its file failure

}  // namespace

void ScratchTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Inside the build tree: suites of other build trees may run at the same time.
    root = (fs::path(VERRANT_SCRATCH_DIR) / info->test_suite_name() / info->name()).string();
    fs::remove_all(root);
    fs::create_directories(root + "/Desktop");
    HeadlessReset();
    PosixResetFiles();
    ClearAppState();
    HeadlessSetDesktopFolder(Folder("Desktop"));
    HeadlessSetEnvironment("WINDIR", "C:\\WINDOWS");
    Told.clear();
    HeadlessOnMessage(
        [](const ShownMessage& message) { Told.push_back(message.title + ": " + message.text); });
    TellFileFailuresTo([](const std::string& failure) { Told.push_back(failure); });
}

void ScratchTest::TearDown() {
    TellFileFailuresTo(nullptr);
    HeadlessReset();
    PosixResetFiles();
    if (!HasFailure()) fs::remove_all(root);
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
    return {std::istreambuf_iterator<char>(in), {}};
}

bool ScratchTest::Exists(const std::string& relative) const { return fs::exists(Host(relative)); }

void ScratchTest::UseCatalogue(const std::string& bytes, const std::string& folder) {
    Write(folder + "/static.ini", bytes);
    CatalogueFolder = Folder(folder);
}

Strings ScratchTest::ProgressLines() const {
    const HeadlessControl* list = HeadlessControlOf(ProgressList);
    return list ? list->lines : Strings();
}

Strings ScratchTest::Messages() const {
    Strings shown;
    for (const ShownMessage& message : HeadlessMessages()) shown.push_back(message.title + ": " + message.text);
    return shown;
}

Strings ScratchTest::MessagesWithReasons() const { return Told; }

void ScratchTest::Restart() {
    TearDown();
    SetUp();
}

std::string CrLf(const Strings& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
