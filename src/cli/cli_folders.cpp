#include "cli/cli_folders.h"

#include "app/app_state.h"
#include "location/catalogue_from_tree.h"
#include "location/derived_paths.h"
#include "maps/all_maps.h"
#include "platform/platform.h"

#include <cstdio>
#include <vector>

namespace {

// The program's own form of a host folder: absolute, "\" separators, ending in "\".
std::string ProgramFolder(const std::string& hostFolder) {
    return WithTrailingBackslash(ProgramPathOf(hostFolder));
}

// Finds the catalogue of the tree named by --tree and makes it the catalogue folder, with the maps folder
// of the same tree; says on standard error where it found it, or where it looked.
bool UseTreeCatalogue(const std::string& treeFolder) {
    std::string host = SystemPathOf(treeFolder);
    FileFailure failure;
    if (!MakeFolderCurrent(treeFolder, &failure)) {
        std::fprintf(stderr, "verrant-cli: tree folder %s\n", failure.Told().c_str());
        return false;
    }
    TreeFolders found;
    if (!FindCatalogueInTree(treeFolder, found)) {
        std::fprintf(
            stderr,
            "verrant-cli: static.ini not found: looked for %s, in any letter case, in %s and in every "
            "folder above it\n",
            SystemPathOf("mods\\std\\com\\maddox\\il2\\objects\\static.ini").c_str(), host.c_str());
        if (found.unread) std::fprintf(stderr, "verrant-cli: %s\n", found.unread.Told().c_str());
        return false;
    }
    CatalogueFolder = found.catalogueFolder;
    ModsFolder = found.modsFolder;
    MapsPattern = MapsFolderOf(found.modsFolder) + "*.*";
    std::fprintf(stderr, "verrant-cli: catalogue folder %s\n", SystemPathOf(CatalogueFolder).c_str());
    return true;
}

}  // namespace

bool UseCommandLineFolders(const CliOptions& options, std::string& reportFolder) {
    StartFolder = ProgramFolder(".");
    if (!options.catalogue.empty()) {
        CatalogueFolder = ProgramFolder(options.catalogue);
        MapsPattern = DeriveMapsPattern(CatalogueFolder);
    }
    if (!options.tree.empty() && !UseTreeCatalogue(ProgramFolder(options.tree))) return false;
    const std::string reportDir = options.reportDir.empty() ? "." : options.reportDir;
    reportFolder = ProgramFolder(reportDir);
    // Through the file layer, so that the folder's name matches as the catalogue's does.
    if (MakeFolderCurrent(reportFolder)) return true;
    Handle file = OpenForReading(reportFolder.substr(0, reportFolder.size() - 1));
    std::fprintf(stderr, "verrant-cli: report folder %s %s\n", SystemPathOf(reportDir).c_str(),
                 file != 0 ? "is a file" : "does not exist");
    CloseFile(file);
    return false;
}

std::string FolderAsListed(const std::string& folder) {
    std::size_t end = folder.find('\\');
    std::string listed = folder.substr(0, end + 1);  // "\" on Linux, the drive and "\" on Windows
    for (std::size_t start = end + 1; (end = folder.find('\\', start)) != std::string::npos;
         start = end + 1) {
        const std::string name = folder.substr(start, end - start);
        const std::string found = SubFolderNamed(listed, name);
        listed = found.empty() ? listed + name + "\\" : found;
    }
    return listed;
}

std::string PathAsListed(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    const std::string folder = FolderAsListed(path.substr(0, slash + 1)), name = path.substr(slash + 1);
    const std::string found = EntryNamed(folder, name, false);
    return folder + (found.empty() ? name : found);
}

// The reason tells a folder that is missing from one that cannot be read.
void TellMissingMapsFolder() {
    std::vector<FolderEntry> entries;
    FileFailure listing;
    if (ListFolder(MapsPattern, entries, &listing)) return;
    const Message told = MapsFolderNotListed(MapsPattern.substr(0, MapsPattern.rfind('\\') + 1), listing);
    std::fprintf(stderr, "verrant-cli: %s\nverrant-cli: %s\n", told.title.c_str(), told.text.c_str());
}
