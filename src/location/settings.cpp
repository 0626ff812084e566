#include "location/settings.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "catalogue/catalogue_reader.h"
#include "location/catalogue_folder.h"
#include "location/derived_paths.h"
#include "platform/platform.h"

namespace {

const char* const SettingsFileName = "verrant.ini";

// Deleting by bare name is only safe once the start folder is current.
bool RemoveSettingsFile(const std::string& startFolder) {
    return MakeFolderCurrent(startFolder) && RemoveFile(SettingsFileName);
}

void ForgetCatalogueFolder() {
    CatalogueFolder.clear();
    MapsPattern.clear();
}

bool WriteSettingsFile(const std::string& folder, const std::string& startFolder) {
    if (!MakeFolderCurrent(startFolder)) return false;
    // Whole or not at all: a cut-off path would be taken for a lost folder at the next start.
    Handle file = CreateWhole(SettingsFileName);
    if (file == 0) return false;
    if (WriteBytes(file, folder.data(), folder.size())) return PutInPlace(file);
    CloseFile(file);
    return false;
}

}  // namespace

SettingsLoad LoadSettings(const std::string& startFolder) {
    {
        LineReader reader;
        if (!OpenLines(startFolder, SettingsFileName, reader)) return SettingsLoad::NotRead;
        std::string_view folder;
        NextPhysicalLine(reader, folder);
        // A line cut short would be taken for a lost folder, and the file deleted.
        if (reader.ReadFailed()) return SettingsLoad::NotRead;
        CatalogueFolder = folder;
    }  // closed here: Windows deletes no open file, and verrant.ini may be deleted below
    MapsPattern = DeriveMapsPattern(CatalogueFolder);

    // A folder that cannot be entered holds no catalogue, even when the start folder holds one.
    if (FolderHoldsCatalogue(CatalogueFolder)) return SettingsLoad::Loaded;
    ShowMessage("static,ini failure", "static.ini not found in " + CatalogueFolder);
    MakeFolderCurrent(startFolder);
    ForgetCatalogueFolder();
    RemoveSettingsFile(startFolder);
    return SettingsLoad::FolderLost;
}

bool SavePath(const std::string& folder, const std::string& startFolder) {
    if (!WriteSettingsFile(folder, startFolder)) {
        ShowMessage("Path not saved", "Can't write verrant.ini in " + startFolder);
        return false;
    }
    ShowMessage("Path saved", "Path saved in verrant.ini");
    return true;
}

void ClearPath() {
    if (!RemoveSettingsFile(StartFolder)) {
        ShowMessage("Path cleared failure", "Nothing to clear");
        return;
    }
    ShowMessage("Path cleared", "verrant.ini deleted");
    ForgetCatalogueFolder();
}
