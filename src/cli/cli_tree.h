// verrant-cli's --tree and the maps folder: where a run finds its catalogue and maps.
#pragma once

#include <string>

// Finds the catalogue of the tree named by --tree and makes it the catalogue folder, with the
// maps folder of the same tree; says on standard error where it found it, or where it looked.
bool UseTreeCatalogue(const std::string& treeFolder);
// The folder (ending in "\") with each name as its parent lists it: the file layer takes a name in
// another letter case, a SARIF log's reader on Linux does not. A name not listed stays as it is.
std::string FolderAsListed(const std::string& folder);
// Tells on standard error when the maps folder a command is about to check cannot be listed; what
// it told in one line, or "" when the folder lists.
std::string TellMissingMapsFolder();
