// The main window "Verrant V.1.3": two buttons and the menu bar whose ids the event loop serves.
#pragma once

#include "commands/command_table.h"

#include <string>
#include <vector>

// The toggle "List searching"; the menu and button ids of the commands are in the command table.
const int ProgressToggleId = 102;

// Opens and shows the main window with its buttons and menu bar; without a menu bar when none can be
// made. Sets MainWindow, OpenCatalogueButton and ProgressToggle.
void OpenMainWindow();

// One line of the menu bar as it shows: a menu, an item with its id, or a dividing line ("-").
struct MenuLine {
    int depth = 0;  // 0 for the bar's own menus
    std::string text;
    int id = 0;  // 0 for a menu or a line
};
// The menu bar from the command table: its menus in their order, each with its items in the order of
// their ids, then the lines and submenus that follow them.
std::vector<MenuLine> MainMenuLines();
