// The folders the system names: the Windows folder, and the desktop where reports go.
#pragma once

#include <string>

// "WINDIR", or the Windows folder the system reports when it is not set.
std::string WindowsFolder();
// Where reports go: the desktop, ending in "\"; "" when unknown.
std::string GetReportFolder();
