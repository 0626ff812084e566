// The one table of commands that both front ends run: the main window by menu item or button id,
// verrant-cli by name. The menu bar, --help, check-all, the documents' rules and kinds, the bench and
// the tests' lists of commands are read from it: a new check is one row, its unit, its golden case and
// its test.
#pragma once

#include "app/catalogue_loading.h"
#include "app/check.h"
#include "app/command_result.h"
#include "app/findings.h"
#include "app/reports.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Menu items the main window answers itself, and its button, apart from the commands' menu ids.
const int MenuClose = 1;
const int OpenCatalogueButtonId = 101;

struct Command;

// A writer of findings as data (verrant-cli's JSON and SARIF): a sink for each check as it begins.
class FindingsWriter {
   public:
    virtual ~FindingsWriter() = default;
    virtual std::unique_ptr<FindingSink> Begin(const Command& check) = 0;
};

// What a command works on, taken from the application state when it starts, and what it speaks
// through beside reports and message boxes.
struct CommandInput : CheckInput {
    std::string mapsPattern;  // where the missing objects window opens
    std::string startFolder;  // holds verrant.ini
    // verrant-cli's own lines on standard output, such as a command's summary; none in the desktop
    // program, whose commands speak through reports and message boxes only.
    std::function<void(const std::string&)> summary;
    FindingsWriter* findings = nullptr;  // verrant-cli's findings as data; none in the desktop program
};

// Where check-all runs a check: the catalogue's own faults first, then its meshes, then the maps,
// in the table's order within each.
enum class CheckAllGroup { None, Catalogue, Meshes, Maps };

struct Command {
    int menuId = 0;                  // menu item or button of the main window; 0 for none
    const char* menu = nullptr;      // the menu the item stands in; "Search/.. reference stuff" for a submenu
    const char* menuText = nullptr;  // nullptr: no menu item
    const char* cliName = nullptr;   // nullptr: the desktop program only
    const char* cliOption = nullptr;  // the option that picks this row over the row of the same name
    const char* summary = "";
    const char* writes = nullptr;  // the report or list it writes, "static.ini" for a rewrite
    // A check: its unit, how its report reads, its kinds of finding (the unit's numbers), and what
    // it says when static.ini does not open (nullptr: nothing).
    CheckMaker check = {};
    ReportShape report = {};
    std::array<FindingKind, 2> kinds = {};
    const Message* notOpened = &CantOpenCatalogue;
    CheckAllGroup checkAll = CheckAllGroup::None;
    bool needsCatalogueFolder = false;
    bool takesMap = false;                                // checks the map of CommandInput::mapSelection
    bool takesMapsFolder = false;                         // checks every map under CommandInput::mapsFolder
    CommandResult (*run)(const CommandInput&) = nullptr;  // any other command; nullptr: the event loop's
};

extern const std::span<const Command> Commands;

// nullptr when no command has that id (0 is none), or that name and option ("" for none).
const Command* CommandWithId(int id);
const Command* CommandNamed(std::string_view cliName, std::string_view cliOption = "");
// The name and option that pick the command on verrant-cli's command line: "missing-objects --all-maps".
std::string CliWords(const Command& command);
// The kinds of finding the check has.
std::span<const FindingKind> KindsOf(const Command& check);
// Whether the command gives findings: a check, or check-all.
bool ListsFindings(const Command& command);
// The commands check-all runs, in the order it runs them.
std::vector<const Command*> CheckAllCommands();
// Asks for the catalogue folder first when the command needs one and none is known; then runs it.
// Without a map, the check of one map opens the window in which maps are picked.
CommandResult RunCommand(const Command& command, const std::string& mapSelection = "",
                         const std::function<void(const std::string&)>& summary = {},
                         FindingsWriter* findings = nullptr);
