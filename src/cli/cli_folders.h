// verrant-cli's folders: where a run finds its catalogue and maps, and where its reports go.
#pragma once

#include "cli/cli_options.h"

#include <string>

// The catalogue folder of --catalogue or of the tree of --tree, with its maps folder, and the report
// folder, which is made current; each refusal says why on standard error and gives false.
bool UseCommandLineFolders(const CliOptions& options, std::string& reportFolder);
// The folder (ending in "\") with each name as its parent lists it: the file layer takes a name in
// another letter case, a SARIF log's reader on Linux does not. A name not listed stays as it is.
std::string FolderAsListed(const std::string& folder);
// The same for a file's path: its folder so, and its name as the folder lists it.
std::string PathAsListed(const std::string& path);
// Tells on standard error when the maps folder a command is about to check cannot be listed.
void TellMissingMapsFolder();
