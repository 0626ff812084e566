// verrant-cli: the checks without windows, for scripts and modpack builds. Reports are written
// byte for byte as the desktop program writes them; the exit status is as cli_options.h says.
#include "app/app_state.h"
#include "app/buffered_writer.h"
#include "app/progress_list.h"
#include "cli/cli_findings.h"
#include "cli/cli_folders.h"
#include "cli/cli_missing_objects.h"
#include "cli/cli_options.h"
#include "cli/code_page.h"
#include "commands/command_table.h"
#include "platform/console/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

void PrintSummaryLine(const std::string& line) { std::printf("%s\n", line.c_str()); }

// Whether the file is one this run writes: a report of the command's checks, or the document. A
// baseline there would be read and then written over.
bool WrittenByTheRun(const std::string& file, const Command& command, const CliOptions& options,
                     const std::string& reportFolder) {
    FileIdentity given, written;
    if (!FileIdentityOf(ProgramPathOf(file), given)) return false;
    std::vector<std::string> paths;
    if (!options.output.empty()) paths.push_back(ProgramPathOf(options.output));
    std::vector<const Command*> checks = command.check ? std::vector{&command} : CheckAllCommands();
    for (const Command* check : checks) paths.push_back(reportFolder + check->writes);
    for (const std::string& path : paths)
        if (FileIdentityOf(path, written) && written == given) {
            std::fprintf(stderr, "verrant-cli: baseline %s is %s, which this run writes\n",
                         SystemPathOf(file).c_str(), SystemPathOf(path).c_str());
            return true;
        }
    return false;
}

// The findings of the --baseline file by identity; false, with the reason told, when it cannot be
// read or is no such document.
bool LoadBaseline(const std::string& file, Baseline& baseline) {
    FileFailure failure;
    std::string error;
    Handle handle = OpenForReading(ProgramPathOf(file), &failure);
    const bool read = handle != 0 && ReadBaseline(handle, baseline, error);
    if (handle != 0) failure = FailureOf(handle);
    CloseFile(handle);
    if (failure)
        std::fprintf(stderr, "verrant-cli: baseline %s\n", failure.Told().c_str());
    else if (!read)
        std::fprintf(stderr, "verrant-cli: baseline %s: %s\n", SystemPathOf(file).c_str(), error.c_str());
    return read && !failure;
}

bool WriteToStandardOutput(std::string_view text, FileFailure& failure) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
    failure = {"write", "standard output", std::strerror(errno)};
    return false;
}

std::optional<FindingsDocument> DocumentFor(const CliOptions& options, const std::string& reportFolder,
                                            Baseline baseline, BufferedWriter& out) {
    if (!FindingsAsData(options)) return std::nullopt;
    DocumentPlaces places;
    places.codePage = options.codePage != 0 ? options.codePage : DefaultCodePage;
    places.reportFolder = reportFolder;
    if (!CatalogueFolder.empty())
        places.catalogue = PathToUtf8(SystemPathOf(CatalogueFolder + "static.ini"), places.codePage);
    const std::string mapsFolder = MapsPattern.substr(0, MapsPattern.rfind('\\') + 1);
    if (options.format == "sarif") {
        if (!CatalogueFolder.empty()) places.sarif.catalogue = PathAsListed(CatalogueFolder + "static.ini");
        if (!mapsFolder.empty()) places.sarif.mapsFolder = FolderAsListed(mapsFolder);
        // The folder that holds the tree's mods folder: the game's.
        const std::size_t above = ModsFolder.find_last_of('\\', ModsFolder.size() - 2);
        if (!options.tree.empty()) places.sarif.root = FolderAsListed(ModsFolder.substr(0, above + 1));
    }
    const DocumentFormat format = options.format == "json"    ? DocumentFormat::Json
                                  : options.format == "sarif" ? DocumentFormat::Sarif
                                                              : DocumentFormat::None;
    return std::optional<FindingsDocument>(std::in_place, format, places, std::move(baseline), out, Version);
}

// The document's end, the baseline's count, and an exit status that counts only the findings left.
CommandResult FinishDocument(FindingsDocument& document, const CliOptions& options, CommandResult result) {
    const FileFailure failure = document.Finish();
    if (!options.baseline.empty())
        std::fprintf(stderr, "verrant-cli: %d findings in the baseline left out\n", document.LeftOut());
    if (failure) {
        std::fprintf(stderr, "verrant-cli: findings could not be written: %s\n", failure.Told().c_str());
        return CommandResult::Failed;
    }
    return result == CommandResult::Findings && !document.AnyFindingLeft() ? CommandResult::NothingFound
                                                                           : result;
}

// The document's file, made whole under another name and put in place at the end; standard output
// without one.
struct Output {
    explicit Output(const CliOptions& options)
        : path(options.output.empty() ? "" : ProgramPathOf(options.output)) {}
    ~Output() { CloseFile(file); }
    // False, with the reason told, when the file cannot be made.
    bool Open() {
        if (path.empty()) {
            text = BufferedWriter(WriteToStandardOutput);
            return true;
        }
        FileFailure failure;
        file = CreateWhole(path, &failure);
        if (file == 0) std::fprintf(stderr, "verrant-cli: output %s\n", failure.Told().c_str());
        text = BufferedWriter(file);
        return file != 0;
    }
    // A document begun is put in place; false, with the reason told, when it or standard output could
    // not take everything.
    bool Finish() {
        FileFailure failure;
        if (!text.Flush()) failure = text.Failure();
        if (!failure && file != 0) PutInPlace(std::exchange(file, 0), &failure);
        if (!failure && (std::fflush(stdout) != 0 || std::ferror(stdout)))
            failure = {"write", "standard output", std::strerror(errno)};
        if (failure) std::fprintf(stderr, "verrant-cli: %s\n", failure.Told().c_str());
        return !failure;
    }

    const std::string path;
    Handle file = 0;
    BufferedWriter text;
};

// Whatever it found, a run whose output could not be written fails.
int ExitStatus(CommandResult result, Output& out) {
    if (!out.Finish()) return ExitTrouble;
    switch (result) {
        case CommandResult::NothingFound:
        case CommandResult::Done:
            return ExitNothingFound;
        case CommandResult::Findings:
            return ExitFindings;
        case CommandResult::NoFolder:
            std::fprintf(stderr, "verrant-cli: no catalogue folder: give --catalogue DIR or --tree DIR\n");
            return ExitTrouble;
        case CommandResult::Failed:
            break;
    }
    return ExitTrouble;
}

}  // namespace

int main(int argc, char** argv) {
    InitPlatform();
    CliOptions options;
    const Command* command = nullptr;
    if (const std::optional<int> ended = ReadCommandLine(argc, argv, options, command)) return *ended;
    ClearAppState();
    std::string reportFolder;
    if (!UseCommandLineFolders(options, reportFolder)) return ExitTrouble;
    // Before anything is written: a baseline that is no use stops the run.
    Baseline baseline;
    if (!options.baseline.empty() && (WrittenByTheRun(options.baseline, *command, options, reportFolder) ||
                                      !LoadBaseline(options.baseline, baseline)))
        return ExitTrouble;
    ConsoleSetReportFolder(reportFolder);
    ConsolePrintProgress(options.progress);
    if (options.progress) {
        ProgressListOn = true;
        OpenProgressList();
    }
    std::string mapSelection;
    if (command->takesMap && !PrepareMapCheck(options, mapSelection)) return ExitTrouble;
    if (command->takesMapsFolder && !CatalogueFolder.empty()) TellMissingMapsFolder();

    Output out(options);
    if (FindingsAsData(options) && !out.Open()) return ExitTrouble;
    std::optional<FindingsDocument> document =
        DocumentFor(options, reportFolder, std::move(baseline), out.text);
    CommandResult result =
        RunCommand(*command, mapSelection, options.format == "text" ? PrintSummaryLine : nullptr,
                   document ? &*document : nullptr);
    if (document && result == CommandResult::NoFolder) CloseFile(std::exchange(out.file, 0));  // no document
    if (document && result != CommandResult::NoFolder) result = FinishDocument(*document, options, result);
    return ExitStatus(result, out);
}
