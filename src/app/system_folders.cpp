/*
 * Gives the Windows folder, preferring the WINDIR variable, and the desktop as the report folder.
 */
#include "app/system_folders.h"

#include "platform/platform.h"

std::string WindowsFolder() {
    std::string folder = EnvironmentValue("WINDIR");
    return folder.empty() ? SystemWindowsFolder() : folder;
}

std::string GetReportFolder() { return DesktopFolderPath(); }
