// verrant-cli's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Command;

// The exit status: 0 nothing found (or the catalogue rewritten, or the list written), 1 findings, 2 bad
// usage or something that could not be read or written.
const int ExitNothingFound = 0, ExitFindings = 1, ExitTrouble = 2;
// The desktop program's version, as its title and version resource give it.
const char* const Version = "1.3";

struct CliOptions {
    std::string command;
    std::string catalogue;        // host folder holding static.ini; "" when not given
    std::string tree;             // host folder anywhere in a modification tree; "" when not given
    std::string reportDir;        // host folder for reports; "" means the current folder
    std::string map;              // host path of a map file
    bool allMaps = false;         // missing-objects: every map of the tree
    std::string format = "text";  // text, json or sarif
    int codePage = 0;             // of the catalogue's bytes in JSON and SARIF; 0 when not given
    std::string baseline;         // host path of an earlier --format json document; "" for none
    std::string output;           // host path of the document; "" for standard output
    bool progress = false;
    bool help = false;
    bool version = false;
};

// False with a reason when the words are off.
bool ParseCliOptions(const std::vector<std::string>& words, CliOptions& options, std::string& error);
// The options and the command they name; the exit status when the run ends here: after --help or
// --version, or with bad usage told on standard error.
std::optional<int> ReadCommandLine(int argc, char** argv, CliOptions& options, const Command*& command);
// Whether the run gives its findings as data, or leaves some out by a baseline.
bool FindingsAsData(const CliOptions& options);
