// The one table of commands that both front ends run: the main window by menu item or button id,
// verrant-cli by name. The menu bar, --help, check-all's steps and the tests' lists of commands are
// read from it: a new command is one row in the table, one function that takes what it works on as
// parameters, and one golden case under tests/golden.
#pragma once

#include "app/command_result.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Menu items the main window answers itself, and its button, apart from the commands' menu ids.
const int MenuClose = 1;
const int OpenCatalogueButtonId = 101;

// What a command works on, taken from the application state when it starts.
struct CommandInput {
    std::string catalogueFolder;  // holds static.ini, ends in "\"
    std::string modsRoot;         // the mods folder --tree found, else the catalogue folder cut at
                                  // its first "mods"; ends in "\"
    std::string mapsPattern;      // where the missing objects window opens
    std::string mapsFolder;       // the same without its "*.*": where every map is looked for
    std::string mapSelection;     // "folder\*file" of the map to check; "" opens the window instead
    std::string startFolder;      // holds verrant.ini
    // verrant-cli's own lines on standard output, such as a command's summary; none in the desktop
    // program, whose commands speak through reports and message boxes only.
    std::function<void(const std::string&)> summary;
    // verrant-cli's hook after each check of a run of several, with the check's name and how it ended.
    std::function<void(const std::string& check, CommandResult result)> checkDone;
};

// Where check-all runs a check: the catalogue's own faults first, then its meshes, then the maps,
// in the table's order within each.
enum class CheckAllGroup { None, Catalogue, Meshes, Maps };

struct Command {
    int menuId = 0;                   // menu item or button of the main window; 0 for none
    const char* menu = nullptr;       // the menu the item stands in; "Search/.. reference stuff" for a submenu
    const char* menuText = nullptr;   // nullptr: no menu item
    const char* cliName = nullptr;    // nullptr: the desktop program only
    const char* cliOption = nullptr;  // the option that picks this row over the row of the same name
    const char* summary = "";
    const char* writes = nullptr;     // the report or list it writes, "static.ini" for a rewrite
    const char* findingKinds = nullptr;  // a check's kinds of finding as data, blank-separated
    CheckAllGroup checkAll = CheckAllGroup::None;
    bool needsCatalogueFolder = false;
    bool takesMap = false;            // checks the map of CommandInput::mapSelection
    bool takesMapsFolder = false;     // checks every map under CommandInput::mapsFolder
    CommandResult (*run)(const CommandInput&) = nullptr;  // nullptr: the event loop answers the item
};

extern const std::span<const Command> Commands;

// nullptr when no command has that id (0 is none), or that name and option ("" for none).
const Command* CommandWithId(int id);
const Command* CommandNamed(std::string_view cliName, std::string_view cliOption = "");
// The name and option that pick the command on verrant-cli's command line: "missing-objects --all-maps".
std::string CliWords(const Command& command);
// nullptr when no command has those words.
const Command* CommandWithWords(std::string_view words);
// The commands check-all runs, in the order it runs them.
std::vector<const Command*> CheckAllCommands();
// Asks for the catalogue folder first when the command needs one and none is known; then runs it.
CommandResult RunCommand(const Command& command, const std::string& mapSelection = "",
                         const std::function<void(const std::string&)>& summary = {},
                         const std::function<void(const std::string&, CommandResult)>& checkDone = {});
