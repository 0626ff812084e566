// The catalogue folder of a modification tree given by any folder in it: the game folder, its mods
// folder, or a folder deeper inside.
#pragma once

#include "platform/platform.h"

#include <string>

struct TreeFolders {
    std::string catalogueFolder;  // mods\std\com\maddox\il2\objects\ as the disk spells it, ends in "\"
    std::string modsFolder;       // the tree's mods folder, ends in "\"
    FileFailure unread;           // when none was found: the first folder on the way that could not be listed
};

// Looks in the folder and then in each folder above it for mods\std\com\maddox\il2\objects\ holding
// static.ini, names in any letter case as Windows matches them. False when no folder up to the root
// has one.
bool FindCatalogueInTree(const std::string& folder, TreeFolders& found);
// The name of the folder's entry of that name as every lookup takes it: the name itself first, then the
// first listed in another letter case; a file and a folder never stand for each other. In the disk's
// own letter case; "" when there is none, or when the folder cannot be listed (then with why).
std::string EntryNamed(const std::string& folder, const std::string& name, bool isFolder,
                       FileFailure* failure = nullptr);
// The sub-folder found so, ending in "\"; "" when there is none.
std::string SubFolderNamed(const std::string& folder, const std::string& name,
                           FileFailure* failure = nullptr);
// The maps folder of a tree: mapmods\maps\ under its mods folder.
std::string MapsFolderOf(const std::string& modsFolder);
