/*
 * Runs the window where a map is picked and checked. Each event of the file list rebuilds the
 * selection "folder*file" and shows the joined path in the status line. OK sends that selection
 * through ValidateMapFile; only then do the selection and the catalogue folder found from it go to
 * the caller's check. The loop keeps running after a check, so several maps can be checked in one
 * window. It ends only on Close or the close box.
 */
#include "maps/missing_objects_window.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "location/catalogue_from_map.h"
#include "maps/map_file.h"

namespace {

const int FileListId = 1;
const int CloseButtonId = 2;
const int OkButtonId = 3;
const std::size_t ShownPathLimit = 43;

// The label keeps to the band above the file list, so it never paints over the list.
const int LabelHeight = 20;

}  // namespace

// A 50-character path keeps its last 40 characters behind "...", 43 in all, so the end with the
// file name stays in view.
std::string ShownMapPath(const std::string& path) {
    if (path.size() <= ShownPathLimit) return path;
    return "..." + path.substr(path.size() - (ShownPathLimit - 3));
}

std::string TrackMapFileSelection(Handle fileList, Handle statusLine) {
    std::string folder = BrowserCurrentFolder(fileList);
    std::string entry, fileName;
    bool isFile = false;
    if (BrowserSelectedEntry(fileList, entry, isFile) && isFile) fileName = entry;
    SetControlText(statusLine, ShownMapPath(folder + fileName));
    return folder + "*" + fileName;
}

// Before any pick the selection is "", which splits into an empty folder and an empty file, so OK
// only reports "No file selected". A file that is no map and one that cannot be read get the same
// refusal; only the second fills readFailure.
bool ValidateMapFile(Handle statusLine, const std::string& selection) {
    std::string folder, fileName;
    SplitMapFileSelection(selection, folder, fileName);
    if (folder.empty() || fileName.empty()) {
        if (statusLine != 0) SetControlText(statusLine, "No file selected");
        return false;
    }
    FileFailure readFailure;
    MapTest test = TestMapFile(folder, fileName, readFailure);
    if (test == MapTest::Map) return true;
    ShowMessage("Wrong file selected", "This is not a file of type 'actor.static'", readFailure);
    return false;
}

void ShowMissingObjectsWindow(const std::string& mapsPattern, const MapCheck& checkMap) {
    FrameStyle frame;
    frame.systemMenu = true;
    frame.sizingBorder = true;
    Handle window = OpenWindowOrEnd("Searching missing objects", 300, 320, 324, 365, frame);
    AddLabel(window, "Select mod maps file of type 'actors.static' to examine", 10, 10, 284, LabelHeight);
    Handle fileList =
        AddFileBrowser(window, 10, 30, 304, 250, FileListId, mapsPattern.empty() ? "*.*" : mapsPattern);
    Handle statusLine = AddTextBox(window, 10, 300, 304, 20);
    AddPushButton(window, "Close", 10, 330, 50, 25, CloseButtonId);
    AddPushButton(window, "OK", 289, 330, 25, 25, OkButtonId);

    std::string selection;
    for (;;) {
        // Events of the other windows have been delivered, so they repaint; no command of theirs runs.
        Event event = WaitForEvent();
        if (event.window != window) continue;
        if (event.kind == EventKind::CloseRequest) break;
        if (event.kind != EventKind::Control) continue;
        // The file list is matched by its handle, the buttons by their ids.
        if (event.control == fileList) {
            selection = TrackMapFileSelection(fileList, statusLine);
        } else if (event.id == CloseButtonId) {
            break;
        } else if (event.id == OkButtonId && ValidateMapFile(statusLine, selection)) {
            // The folder found is kept as CatalogueFolder, so it serves the later commands as well.
            checkMap(selection, LocateCatalogueFromMapFile(selection));
        }
    }
    CloseTopWindow(window);
}
