/*
 * Finds the catalogue folder and holds it in the shared CatalogueFolder. EnsureCatalogueFolder
 * fills CatalogueFolder through the chooser window, but only when it is empty. The chooser takes
 * the browser's current folder as the candidate and falls back to the home drive's root when OK
 * comes with none. It loops until FolderHoldsCatalogue opens static.ini in the candidate or the
 * window is closed.
 */
#include "location/catalogue_folder.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "platform/platform.h"

namespace {

const int ChooserBrowserId = 1;
const int ChooserOkId = 2;

std::string HomeDriveRoot() {
    std::string drive = EnvironmentValue("HOMEDRIVE");
    if (drive.empty()) drive = SystemDriveName();
    // HOMEDRIVE "D:" gives "D:\"; with HOMEDRIVE unset or empty, the system drive is used instead.
    return drive + "\\";
}

// The text box shows where the user points; a selected file is shown, never kept.
std::string TrackChooserSelection(Handle browser, Handle pathBox) {
    std::string folder = BrowserCurrentFolder(browser);
    std::string shown = folder;
    std::string name;
    bool isFile = false;
    if (BrowserSelectedEntry(browser, name, isFile) && isFile) shown += name;
    SetControlText(pathBox, shown);
    return folder;
}

}  // namespace

bool EnsureCatalogueFolder() {
    if (CatalogueFolder.empty()) CatalogueFolder = ChooseCatalogueFolder();
    return !CatalogueFolder.empty();
}

bool FolderHoldsCatalogue(const std::string& folder, FileFailure* failure) {
    // static.ini is then opened by bare name, so it is found only because the folder was just made
    // current.
    if (!MakeFolderCurrent(folder, failure)) return false;
    Handle file = OpenForReading("static.ini", failure);
    if (file == 0) return false;
    CloseFile(file);
    return true;
}

std::string ChooseCatalogueFolder() {
    FrameStyle frame;
    frame.systemMenu = true;
    frame.sizingBorder = true;
    Handle window = OpenWindowOrEnd("Searching static.ini", 300, 320, 324, 365, frame);
    AddLabel(window, "Select folder with static.ini ", 10, 10, 284, 20);
    Handle browser = AddFileBrowser(window, 10, 30, 304, 250, ChooserBrowserId, "*.*");
    Handle pathBox = AddTextBox(window, 10, 300, 304, 20);
    AddPushButton(window, "OK", 289, 330, 25, 25, ChooserOkId);
    DrainPendingEvents();

    std::string candidate;
    for (;;) {
        Event event = WaitForEvent();
        // Events of any other window are passed over, so the loop answers only its own window.
        if (event.window != window) continue;
        if (event.kind == EventKind::CloseRequest) {
            CloseTopWindow(window);
            return "";
        }
        if (event.kind != EventKind::Control) continue;
        if (event.control == browser) {
            candidate = TrackChooserSelection(browser, pathBox);
        } else if (event.id == ChooserOkId) {
            // OK without any pick in the browser tries the home drive's root.
            if (candidate.empty()) candidate = HomeDriveRoot();
            if (FolderHoldsCatalogue(candidate)) {
                CloseTopWindow(window);
                return candidate;
            }
            ShowMessage("Wrong folder selected", "There is no 'static.ini'");
            // Clearing sends the next OK without a new pick back to the home drive's root, not to
            // the folder that just failed.
            candidate.clear();
        }
    }
}
