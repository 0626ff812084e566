#include "shell/main_window.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

// The menus of the bar in the order they show; a submenu or a line ("-") stands after the items of its
// menu. Which item stands in which menu is the command table's.
const char* const MenuBarLayout[] = {"File",       "Search", "Search/-", "Search/.. reference stuff",
                                     "Numeration", "Create", "Path",     "?"};

// 0 when the platform cannot make a menu bar.
Handle BuildMainMenuBar() {
    Handle bar = CreateMenuBar();
    if (bar == 0) return 0;
    std::vector<Handle> open = {bar};  // the menu of each depth on the way to the current line
    for (const MenuLine& line : MainMenuLines()) {
        open.resize(line.depth + 1);
        if (line.text == "-") {
            AppendMenuSeparator(open.back());
        } else if (line.id != 0) {
            AppendMenuItem(open.back(), line.text, line.id);
        } else {
            Handle menu = CreateSubMenu();
            AppendSubMenu(open.back(), line.text, menu);
            open.push_back(menu);
        }
    }
    return bar;
}

}  // namespace

std::vector<MenuLine> MainMenuLines() {
    std::vector<MenuLine> lines;
    for (std::string path : MenuBarLayout) {
        std::size_t cut = path.rfind('/');
        int depth = static_cast<int>(std::count(path.begin(), path.end(), '/'));
        lines.push_back({depth, path.substr(cut == std::string::npos ? 0 : cut + 1)});
        if (lines.back().text == "-") continue;
        std::vector<const Command*> items;
        for (const Command& command : Commands)
            if (command.menuText && path == command.menu) items.push_back(&command);
        std::sort(items.begin(), items.end(), [](auto a, auto b) { return a->menuId < b->menuId; });
        for (const Command* item : items) lines.push_back({depth + 1, item->menuText, item->menuId});
    }
    return lines;
}

void OpenMainWindow() {
    FrameStyle frame;
    frame.systemMenu = true;
    frame.sizingBorder = true;
    MainWindow = OpenWindowOrEnd("Verrant V.1.3", 250, 250, 270, 110, frame);
    OpenCatalogueButton = AddPushButton(MainWindow, "Open static.ini", 5, 15, 80, 22, OpenCatalogueButtonId);
    ProgressToggle = AddToggleButton(MainWindow, "List searching", 5, 50, 80, 22, ProgressToggleId);
    // Without a menu bar the window still works with its two buttons.
    Handle bar = BuildMainMenuBar();
    if (bar != 0) AttachMenuBar(MainWindow, bar);
}
