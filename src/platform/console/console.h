// verrant-cli's side of the windows seam, on both systems: there is no desktop and no user to click.
// The progress list's lines go to standard output when asked for, message boxes to standard error as
// "Title: text" with the file and reason behind them, and reports to the folder the command line names.
#pragma once

#include <string>

// Where reports go: the folder DesktopFolderPath gives, ending in "\".
void ConsoleSetReportFolder(const std::string& folder);
// Whether the progress list's lines are printed on standard output.
void ConsolePrintProgress(bool print);
