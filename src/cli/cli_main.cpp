// verrant-cli: the checks without windows, for scripts and modpack builds. Reports are written
// byte for byte as the desktop program writes them; exit status 0 nothing found (or the catalogue
// rewritten, or the list written), 1 findings, 2 bad usage or a catalogue or report that could not
// be read or written.
#include "app/app_state.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "cli/cli_findings.h"
#include "cli/cli_formats.h"
#include "cli/cli_missing_objects.h"
#include "cli/cli_options.h"
#include "cli/cli_tree.h"
#include "cli/code_page.h"
#include "commands/command_table.h"
#include "location/derived_paths.h"
#include "platform/console/console.h"

#include <cstdio>
#include <map>

namespace {

const int ExitNothingFound = 0, ExitFindings = 1, ExitTrouble = 2;
// The desktop program's version, as its title and version resource give it.
const char* const Version = "1.3";

void PrintHelp(std::FILE* to) {
    std::fprintf(to,
                 "usage: verrant-cli COMMAND (--catalogue DIR | --tree DIR) [--report-dir DIR] [--progress]\n"
                 "                   [--format text|json|sarif] [--codepage 1252|1251] [--baseline FILE]\n"
                 "       verrant-cli --help | --version\n"
                 "  --catalogue DIR   the folder that holds static.ini\n"
                 "  --tree DIR        the game folder, its mods folder or any folder inside the tree: static.ini\n"
                 "                    is looked for in mods\\std\\com\\maddox\\il2\\objects\\ there or above\n"
                 "  --report-dir DIR  where the report is written (default: the current folder)\n"
                 "  --progress        print the progress list's lines to standard output\n"
                 "  --map FILE        missing-objects: the map file; without --catalogue or --tree, its tree's\n"
                 "                    catalogue\n"
                 "  --all-maps        missing-objects: every map of the tree instead of one\n"
                 "  --format FORMAT   the checks' findings on standard output instead of the summary: text (the\n"
                 "                    default), json (one document) or sarif (SARIF 2.1.0); not with --progress\n"
                 "  --codepage N      json, sarif and --baseline read the catalogue's bytes as Windows-N: 1252\n"
                 "                    (the default) or 1251 (Cyrillic)\n"
                 "  --baseline FILE   a document of an earlier --format json run: its findings are left out of\n"
                 "                    the output and the exit status (reports still list every finding)\n"
                 "commands:\n");
    for (const Command& command : Commands) {
        if (command.cliName) std::fprintf(to, "  %-27s %s\n", CliWords(command).c_str(), command.summary);
    }
    std::fprintf(to, "exit status: 0 nothing found, catalogue rewritten or list written; 1 findings reported;\n"
                     "  2 bad usage, or a catalogue, maps folder, report or list that could not be read or written\n"
                     "  (check-all: 2 when any check could not run, else 1 when any found something);\n"
                     "  with --baseline, 1 only for findings the baseline does not hold\n");
}

void PrintSummaryLine(const std::string& line) { std::printf("%s\n", line.c_str()); }

// The commands whose findings --format and --baseline take: the checks, which rewrite nothing.
bool ListsFindings(const Command& command) {
    return command.findingKinds || &command == CommandWithWords("check-all");
}

// The findings of the --baseline file by identity; false, with the reason told, when it cannot be
// read or is no such document.
bool LoadBaseline(const std::string& file, std::map<std::string, int>& baseline) {
    FileFailure failure;
    Handle handle = OpenForReading(ProgramPathOf(file), &failure);
    std::string text, error;
    char block[1 << 16];
    for (std::size_t got; handle != 0 && (got = ReadBytes(handle, block, sizeof block)) > 0;) text.append(block, got);
    if (handle != 0) failure = FailureOf(handle);
    CloseFile(handle);
    if (failure) {
        std::fprintf(stderr, "verrant-cli: baseline %s\n", failure.Told().c_str());
        return false;
    }
    if (ReadBaseline(text, baseline, error)) return true;
    std::fprintf(stderr, "verrant-cli: baseline %s: %s\n", SystemPathOf(file).c_str(), error.c_str());
    return false;
}

// The program's own form of a host folder: absolute, "\" separators, ending in "\".
std::string ProgramFolder(const std::string& hostFolder) {
    return WithTrailingBackslash(ProgramPathOf(hostFolder));
}

}  // namespace

int main(int argc, char** argv) {
    InitPlatform();
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "verrant-cli: %s\n", error.c_str());
        PrintHelp(stderr);
        return ExitTrouble;
    }
    if (options.help) {
        PrintHelp(stdout);
        return ExitNothingFound;
    }
    if (options.version) {
        std::printf("verrant-cli %s\n", Version);
        return ExitNothingFound;
    }
    const Command* chosen = CommandNamed(options.command, options.allMaps ? "--all-maps" : "");
    if (!chosen) {
        std::fprintf(stderr, "verrant-cli: unknown command %s%s\n", options.command.c_str(),
                     options.allMaps ? " --all-maps" : "");
        PrintHelp(stderr);
        return ExitTrouble;
    }
    const bool asData = options.format != "text" || !options.baseline.empty();
    if (asData && !ListsFindings(*chosen)) {
        std::fprintf(stderr, "verrant-cli: --format and --baseline go with the checks only, not with %s\n",
                     chosen->cliName);
        return ExitTrouble;
    }
    // Before anything is written: a baseline that is no use stops the run.
    std::map<std::string, int> baseline;
    if (!options.baseline.empty() && !LoadBaseline(options.baseline, baseline)) return ExitTrouble;

    ClearAppState();
    StartFolder = ProgramFolder(".");
    if (!options.catalogue.empty()) {
        CatalogueFolder = ProgramFolder(options.catalogue);
        MapsPattern = DeriveMapsPattern(CatalogueFolder);
    }
    if (!options.tree.empty() && !UseTreeCatalogue(ProgramFolder(options.tree))) return ExitTrouble;
    const std::string reportDir = options.reportDir.empty() ? "." : options.reportDir;
    const std::string reportFolder = ProgramFolder(reportDir);
    // Through the file layer, so that the folder's name matches as the catalogue's does.
    if (!MakeFolderCurrent(reportFolder)) {
        Handle file = OpenForReading(reportFolder.substr(0, reportFolder.size() - 1));
        std::fprintf(stderr, "verrant-cli: report folder %s %s\n", SystemPathOf(reportDir).c_str(),
                     file != 0 ? "is a file" : "does not exist");
        CloseFile(file);
        return ExitTrouble;
    }
    ConsoleSetReportFolder(reportFolder);
    ConsolePrintProgress(options.progress);
    if (options.progress) {
        ProgressListOn = true;
        OpenProgressList();
    }

    FindingsRun run;
    run.codePage = options.codePage != 0 ? options.codePage : DefaultCodePage;
    run.reportFolder = reportFolder;
    if (asData) GatherFindings(run);

    std::string mapSelection;
    if (chosen->takesMap && !PrepareMapCheck(options, mapSelection)) return ExitTrouble;
    if (chosen->takesMapsFolder && !CatalogueFolder.empty()) run.mapsFolderTrouble = PathToUtf8(TellMissingMapsFolder(), run.codePage);
    std::function<void(const std::string&, CommandResult)> checkDone;
    if (asData) checkDone = [&run](const std::string& check, CommandResult result) { EndCheck(run, check, result); };
    CommandResult result =
        RunCommand(*chosen, mapSelection, options.format == "text" ? PrintSummaryLine : nullptr, checkDone);
    if (asData && result != CommandResult::NoFolder) {
        if (run.checks.empty()) EndCheck(run, options.command + (options.allMaps ? " --all-maps" : ""), result);
        if (!CatalogueFolder.empty())
            run.catalogue = PathToUtf8(SystemPathOf(CatalogueFolder + "static.ini"), run.codePage);
        const std::string mapsFolder = MapsPattern.substr(0, MapsPattern.rfind('\\') + 1);
        if (!mapsFolder.empty()) run.mapsFolder = PathToUtf8(SystemPathOf(FolderAsListed(mapsFolder)), run.codePage);
        if (!options.baseline.empty())
            std::fprintf(stderr, "verrant-cli: %d findings in the baseline left out\n", LeaveOutBaselined(run, baseline));
        if (options.format == "json") std::fputs(FindingsJson(run, Version).c_str(), stdout);
        if (options.format == "sarif") std::fputs(FindingsSarif(run, Version).c_str(), stdout);
        if (result == CommandResult::Findings && !AnyFindingLeft(run)) result = CommandResult::NothingFound;
    }
    std::fflush(stdout);
    switch (result) {
        case CommandResult::NothingFound: return ExitNothingFound;
        case CommandResult::Done: return ExitNothingFound;
        case CommandResult::Findings: return ExitFindings;
        case CommandResult::NoFolder:
            std::fprintf(stderr, "verrant-cli: no catalogue folder: give --catalogue DIR or --tree DIR\n");
            return ExitTrouble;
        case CommandResult::Failed: return ExitTrouble;
    }
    return ExitTrouble;
}
