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

namespace {

void PrintSummaryLine(const std::string& line) { std::printf("%s\n", line.c_str()); }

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
    if (options.format == "sarif" && !mapsFolder.empty())
        places.mapsFolder = PathToUtf8(SystemPathOf(FolderAsListed(mapsFolder)), places.codePage);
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

// A standard output that could not take everything fails the run, whatever it found.
int ExitStatus(CommandResult result, BufferedWriter& out) {
    if (!out.Flush() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "verrant-cli: standard output: %s\n",
                     out.Failed() ? out.Failure().reason.c_str() : std::strerror(errno));
        return ExitTrouble;
    }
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
    // Before anything is written: a baseline that is no use stops the run.
    Baseline baseline;
    if (!options.baseline.empty() && !LoadBaseline(options.baseline, baseline)) return ExitTrouble;
    ClearAppState();
    std::string reportFolder;
    if (!UseCommandLineFolders(options, reportFolder)) return ExitTrouble;
    ConsoleSetReportFolder(reportFolder);
    ConsolePrintProgress(options.progress);
    if (options.progress) {
        ProgressListOn = true;
        OpenProgressList();
    }
    std::string mapSelection;
    if (command->takesMap && !PrepareMapCheck(options, mapSelection)) return ExitTrouble;
    if (command->takesMapsFolder && !CatalogueFolder.empty()) TellMissingMapsFolder();

    BufferedWriter out(WriteToStandardOutput);
    std::optional<FindingsDocument> document = DocumentFor(options, reportFolder, std::move(baseline), out);
    CommandResult result =
        RunCommand(*command, mapSelection, options.format == "text" ? PrintSummaryLine : nullptr,
                   document ? &*document : nullptr);
    if (document && result != CommandResult::NoFolder) result = FinishDocument(*document, options, result);
    return ExitStatus(result, out);
}
