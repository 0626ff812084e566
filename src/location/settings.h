// The settings file verrant.ini in the start folder: one line, the catalogue folder, no line end.
#pragma once

#include <string>

// What reading the settings file came to.
enum class SettingsLoad {
    NotRead,     // it did not open, or a read of it failed: nothing changes, the file stays
    Loaded,      // the folder in it holds static.ini and is the catalogue folder now
    FolderLost,  // the folder in it holds no static.ini: told, forgotten, and the file deleted
};
// Reads the catalogue folder from the settings file and derives the maps pattern from it.
SettingsLoad LoadSettings(const std::string& startFolder);
// Writes the folder into the settings file and tells the user whether it worked; true when saved.
bool SavePath(const std::string& folder, const std::string& startFolder);
// Deletes the settings file in StartFolder and forgets the catalogue folder.
void ClearPath();
