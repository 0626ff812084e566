/*
 * Points a run at a modification tree's catalogue and maps folder, and checks that maps folder
 * before a command uses it. UseTreeCatalogue makes the tree folder current, finds static.ini at or
 * above it and sets the shared CatalogueFolder, ModsFolder and MapsPattern. TellMissingMapsFolder
 * lists MapsPattern, so it relies on that pattern being set first. FolderAsListed rebuilds a
 * backslash-separated folder one name at a time from what each parent lists.
 */
#include "cli/cli_tree.h"

#include "app/app_state.h"
#include "location/catalogue_from_tree.h"
#include "platform/platform.h"

#include <cstdio>
#include <vector>

bool UseTreeCatalogue(const std::string& treeFolder) {
    std::string host = SystemPathOf(treeFolder);
    // The folder is made current before the search; when that fails the run ends before any shared
    // state is touched.
    if (!MakeFolderCurrent(treeFolder)) {
        std::fprintf(stderr, "verrant-cli: tree folder %s does not exist\n", host.c_str());
        return false;
    }
    TreeFolders found;
    if (!FindCatalogueInTree(treeFolder, found)) {
        std::fprintf(
            stderr,
            "verrant-cli: static.ini not found: looked for %s, in any letter case, in %s and in every "
            "folder above it\n",
            SystemPathOf("mods\\std\\com\\maddox\\il2\\objects\\static.ini").c_str(), host.c_str());
        return false;
    }
    // The three shared values are set only after the catalogue is found, so a failed search leaves
    // earlier folders as they were.
    CatalogueFolder = found.catalogueFolder;
    ModsFolder = found.modsFolder;
    // MapsPattern is the maps folder followed by *.*, a pattern for listing; the folder is cut
    // back out of it at its last backslash where it is needed.
    MapsPattern = MapsFolderOf(found.modsFolder) + "*.*";
    std::fprintf(stderr, "verrant-cli: catalogue folder %s\n", SystemPathOf(CatalogueFolder).c_str());
    return true;
}

// A folder with no backslash gives "": npos + 1 wraps to 0, so listed starts empty and the loop
// never runs.
std::string FolderAsListed(const std::string& folder) {
    std::size_t end = folder.find('\\');
    std::string listed = folder.substr(0, end + 1);  // "\" on Linux, the drive and "\" on Windows
    // Only names followed by a backslash are visited, so a final name without one is left out of
    // the result.
    for (std::size_t start = end + 1; (end = folder.find('\\', start)) != std::string::npos; start = end + 1) {
        const std::string name = folder.substr(start, end - start);
        const std::string found = SubFolderNamed(listed, name);
        // A name the parent does not list is appended as given, and later names are looked up
        // under that unlisted path; for example "C:\mods\STD\" whose parent lists "std" becomes
        // "C:\mods\std\".
        listed = found.empty() ? listed + name + "\\" : found;
    }
    return listed;
}

std::string TellMissingMapsFolder() {
    std::vector<FolderEntry> entries;
    FileFailure listing;
    if (ListFolder(MapsPattern, entries, &listing)) return "";
    // The reason tells a folder that is missing from one that cannot be read.
    const std::string failure = listing.Told();
    // The folder part of MapsPattern, up to and including its last backslash.
    std::string mapsFolder = MapsPattern.substr(0, MapsPattern.rfind('\\') + 1);
    std::fprintf(stderr, "verrant-cli: no maps folder %s\nverrant-cli: %s\n", SystemPathOf(mapsFolder).c_str(),
                 failure.c_str());
    return "no maps folder " + SystemPathOf(mapsFolder) + ": " + failure;
}
