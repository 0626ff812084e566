#include "shell/startup.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "location/catalogue_folder.h"
#include "location/derived_paths.h"
#include "location/settings.h"
#include "platform/platform.h"
#include "shell/event_loop.h"
#include "shell/main_window.h"

namespace {

// No settings file: the first command would ask anyway, so ask now and keep the answer.
void AskForCatalogueFolderAtStart() {
    ShowMessage("Path to static.ini", "Select path to static.ini (..\\mods\\STD\\com\\..\\objects) first");
    std::string chosen = ChooseCatalogueFolder();
    if (chosen.empty()) return;
    if (SavePath(chosen, StartFolder)) {
        LoadSettings(StartFolder);
        return;
    }
    // The choice still serves this run when it could not be saved.
    CatalogueFolder = chosen;
    MapsPattern = DeriveMapsPattern(chosen);
}

void CloseEverything() {
    if (IsWindowOpen(ProgressWindow)) CloseProgressList();
    CloseTopWindow(MainWindow);
}

}  // namespace

int RunVerrant() {
    ClearAppState();
    InitPlatform();
    try {
        OpenMainWindow();
        StartFolder = WithTrailingBackslash(CurrentFolder());
        if (LoadSettings(StartFolder) == SettingsLoad::NotRead) AskForCatalogueFolderAtStart();
        RunMainEventLoop();
    } catch (const WindowNotMade&) {
        CloseEverything();
        return 2;
    }
    CloseEverything();
    return 0;
}
