/*
 * Turns the program's arguments into a CliOptions and decides whether the run goes on.
 * ParseCliOptions reads the words in one pass, then checks how the options combine.
 * ReadCommandLine adds what the parse cannot know: help and version, the command's entry in
 * Commands, and whether that command lists findings. It returns an exit status when the run should
 * end at once, and nothing when main should go on with the command it found.
 */
#include "cli/cli_options.h"

#include "cli/code_page.h"
#include "commands/command_table.h"

#include <cstdio>

namespace {

// Prints the fixed usage text, then one line for each entry of Commands that has a cliName, its
// words padded to 27 columns. Bad usage sends it to standard error and --help sends it to standard
// output.
void PrintHelp(std::FILE* to) {
    std::fprintf(
        to,
        "usage: verrant-cli COMMAND (--catalogue DIR | --tree DIR) [--report-dir DIR] [--progress]\n"
        "                   [--format text|json|sarif] [--output FILE] [--codepage 1252|1251]\n"
        "                   [--baseline FILE]\n"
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
        "  --output FILE     json and sarif: the document goes to FILE, whole or not at all, instead of\n"
        "                    standard output\n"
        "  --codepage N      json, sarif and --baseline read the catalogue's bytes as Windows-N: 1252\n"
        "                    (the default) or 1251 (Cyrillic)\n"
        "  --baseline FILE   a document of an earlier --format json run: its findings are left out of\n"
        "                    the output and the exit status (reports still list every finding)\n"
        "commands:\n");
    for (const Command& command : Commands) {
        if (command.cliName) std::fprintf(to, "  %-27s %s\n", CliWords(command).c_str(), command.summary);
    }
    std::fprintf(
        to,
        "exit status: 0 nothing found, catalogue rewritten or list written; 1 findings reported;\n"
        "  2 bad usage, or a catalogue, maps folder, report or list that could not be read or written\n"
        "  (check-all: 2 when any check could not run, else 1 when any found something);\n"
        "  with --baseline, 1 only for findings the baseline does not hold\n");
}

}  // namespace

// Options and error are reset first, so a failed parse never leaves values from an earlier call.
// The first bad word returns false with error set, and later words are not read.
bool ParseCliOptions(const std::vector<std::string>& words, CliOptions& options, std::string& error) {
    options = CliOptions();
    error.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Refuses a value that is missing or empty. For example, "--map" as the last word gives
        // "--map needs a value". On success it moves i past the value, so the value is not read
        // again as the command.
        auto value = [&](std::string& into) {
            if (i + 1 >= words.size() || words[i + 1].empty()) {
                error = word + " needs a value";
                return false;
            }
            into = words[++i];
            return true;
        };
        if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else if (word == "--progress") {
            options.progress = true;
        } else if (word == "--all-maps") {
            options.allMaps = true;
        } else if (word == "--tree") {
            if (!value(options.tree)) return false;
        } else if (word == "--catalogue") {
            if (!value(options.catalogue)) return false;
        } else if (word == "--report-dir") {
            if (!value(options.reportDir)) return false;
        } else if (word == "--map") {
            if (!value(options.map)) return false;
        } else if (word == "--format") {
            if (!value(options.format)) return false;
        } else if (word == "--baseline") {
            if (!value(options.baseline)) return false;
        } else if (word == "--output") {
            if (!value(options.output)) return false;
        } else if (word == "--codepage") {
            std::string number;
            if (!value(number)) return false;
            // Only all-digit text shorter than 6 characters reaches stoi, so stoi can neither
            // throw nor overflow. Text such as "12a" or "1252000" becomes -1 and goes through
            // IsKnownCodePage like any other number.
            options.codePage =
                number.find_first_not_of("0123456789") == std::string::npos && number.size() < 6
                    ? std::stoi(number)
                    : -1;
            if (!IsKnownCodePage(options.codePage)) {
                error = "unknown code page " + number + " (1252 and 1251 are known)";
                return false;
            }
        } else if (!word.empty() && word[0] == '-') {
            error = "unknown option " + word;
            return false;
        } else if (options.command.empty()) {
            options.command = word;
        } else {
            error = "unexpected word " + word;
            return false;
        }
    }
    // With --help or --version, the command and the combinations go unchecked, so "--help" alone
    // succeeds.
    if (options.help || options.version) return true;
    if (options.command.empty())
        error = "no command given";
    else if (!options.tree.empty() && !options.catalogue.empty())
        error = "give --tree or --catalogue, not both";
    else if (options.allMaps && !options.map.empty())
        error = "give --map or --all-maps, not both";
    else if (options.format != "text" && options.format != "json" && options.format != "sarif")
        error = "unknown format " + options.format + " (text, json or sarif)";
    else if (options.format != "text" && options.progress)
        error = "--progress goes with --format text only: the document is all of standard output";
    else if (!options.output.empty() && options.format == "text")
        error = "--output goes with --format json or sarif";
    else if (options.codePage != 0 && options.format == "text" && options.baseline.empty())
        error = "--codepage goes with --format json or sarif, or with --baseline";
    return error.empty();
}

// A baseline turns the findings into data even with text output, because leaving findings out
// needs their identities.
bool FindingsAsData(const CliOptions& options) {
    return options.format != "text" || !options.baseline.empty();
}

// The order matters: parse errors come first, then help, then version, then the command lookup,
// then the format check. With "--help" or "--version", the command and its format are never looked
// up.
std::optional<int> ReadCommandLine(int argc, char** argv, CliOptions& options, const Command*& command) {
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
    // --all-maps is part of the command's name in the table, so "missing-objects --all-maps" is
    // looked up as its own entry. A command with no such entry is reported as unknown.
    command = CommandNamed(options.command, options.allMaps ? "--all-maps" : "");
    if (!command) {
        std::fprintf(stderr, "verrant-cli: unknown command %s%s\n", options.command.c_str(),
                     options.allMaps ? " --all-maps" : "");
        PrintHelp(stderr);
        return ExitTrouble;
    }
    // A command whose findings are not listed cannot be written as a document or filtered by a
    // baseline, so it is refused before anything runs.
    if (FindingsAsData(options) && !ListsFindings(*command)) {
        std::fprintf(stderr, "verrant-cli: --format and --baseline go with the checks only, not with %s\n",
                     command->cliName);
        return ExitTrouble;
    }
    return std::nullopt;
}
