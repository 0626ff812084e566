/*
 * Gives each fuzz input a scratch folder on the host disk and helpers to read and write files
 * below it by "/"-separated names. Fresh resets the scripted platform and application state and
 * lays down static.ini. RequireBaseline then compares the report a command left in Desktop/ with
 * the one its baseline writes into baseline/. Require is the single exit on failure: it removes
 * the scratch folder itself and aborts.
 */
#include "fuzz_support.h"

#include "app/app_state.h"
#include "app/progress_list.h"
#include "baselines.h"
#include "scripted_windows.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// In memory where the system has such a folder; one per process, as targets may run side by side.
static const struct ScratchHost {
    std::string path = (fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string()) +
                       "/verrant-fuzz-" + std::to_string(getpid());
    ~ScratchHost() { fs::remove_all(path); }
} Host;

// Host is defined before Scratch in this same file, so its path is already set when ProgramPathOf
// runs during static initialisation.
const std::string Scratch = ProgramPathOf(Host.path) + "\\";

std::string Fresh(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ScriptedReset();
    ClearAppState();
    fs::remove_all(Host.path + "/Desktop");
    fs::create_directories(Host.path + "/Desktop");
    ScriptedSetDesktopFolder(Scratch + "Desktop\\");
    WriteFile("static.ini", bytes);
    // The assignment also sets the global: a 7-byte input turns the progress list on and opens it,
    // while an 8-byte input leaves it off.
    if ((ProgressListOn = size % 2)) OpenProgressList();
    return bytes;
}

void WriteFile(const std::string& name, const std::string& bytes) {
    // Parents are made first, so a deep name such as "mods/Pack/3do/Buildings/Pier/live.sim" can
    // be written in one call.
    fs::create_directories(fs::path(Host.path + "/" + name).parent_path());
    std::ofstream(Host.path + "/" + name, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& name, bool* exists) {
    std::ifstream in(Host.path + "/" + name, std::ios::binary);
    if (exists) *exists = in.is_open();
    // A missing file leaves the stream failed, so the range is empty and the result is "".
    return {std::istreambuf_iterator<char>(in), {}};
}

void RunBaselineOnScratch(const char* baseline) {
    // Emptied before each run, so a report left by an earlier command cannot pass for this one's.
    fs::remove_all(Host.path + "/baseline");
    fs::create_directories(Host.path + "/baseline");
    const std::string& host = Host.path;  // a baseline that fails writes nothing, which tells
    RunBaseline(baseline, {host, host + "/mods", host + "/map/actors.static", host + "/baseline"});
}

void RequireBaseline(CommandResult result, const Command& command, bool (*unjudged)()) {
    const std::string report = command.writes;
    bool written = false, expected = false;
    std::string text = ReadFile("Desktop/" + report, &written);
    RunBaselineOnScratch(BaselineOf(CliWords(command))->name);
    // Whether the file was written must match as well, so a report that neither side writes
    // compares as two empty texts.
    bool same = text == ReadFile("baseline/" + report, &expected) && written == expected;
    // unjudged is asked only when the two differ.
    Require(same || (unjudged && unjudged()), report + " is the baseline's");
    if (!command.check) {
        Require(result == CommandResult::Done && written, "the result with " + report);
        return;
    }
    // A report that stands with nothing found ends with what says so.
    bool findings = written && !text.ends_with(command.report.noneText);
    Require(result == (findings ? CommandResult::Findings : CommandResult::NothingFound),
            "the result with " + report);
}

void Require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    fs::remove_all(Host.path);  // abort runs no destructor
    std::abort();
}
