/*
 * Climbs from a folder toward the root, looking at each level for a mods sub-folder with the chain
 * std, com, maddox, il2, objects beneath it. Each name matches in any letter case through
 * EntryNamed. The first chain whose end holds static.ini gives both the catalogue and the mods
 * folder. Folders that cannot be listed are passed over, and the first reason is kept in
 * TreeFolders::unread.
 */
#include "location/catalogue_from_tree.h"

#include "catalogue/text.h"
#include "location/catalogue_folder.h"
#include "platform/platform.h"

#include <vector>

namespace {

// "D:\Sim\MODS\" gives "D:\Sim\", "D:\" and "\" give "".
std::string ParentFolder(const std::string& folder) {
    if (folder.size() < 2) return "";
    // Searching from size-2 skips the trailing backslash: "D:\Sim\MODS\" (12 characters) searches
    // from index 10 and finds the slash at 6, giving "D:\Sim\".
    std::size_t slash = folder.find_last_of('\\', folder.size() - 2);
    return slash == std::string::npos ? "" : folder.substr(0, slash + 1);
}

}  // namespace

std::string EntryNamed(const std::string& folder, const std::string& name, bool isFolder,
                       FileFailure* failure) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder + "*.*", entries, failure)) return "";
    const std::string lowered = LowerCopy(name);
    const FolderEntry* match = nullptr;
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder != isFolder || LowerCopy(entry.name) != lowered) continue;
        // An entry in the exact letter case wins even when another casing is listed before it.
        if (entry.name == name) return name;
        if (!match) match = &entry;
    }
    return match ? match->name : "";
}

std::string SubFolderNamed(const std::string& folder, const std::string& name, FileFailure* failure) {
    const std::string found = EntryNamed(folder, name, true, failure);
    return found.empty() ? "" : folder + found + "\\";
}

bool FindCatalogueInTree(const std::string& folder, TreeFolders& found) {
    // Reset first, so a failed search leaves no folders from an earlier call.
    found = TreeFolders();
    // A folder that cannot be listed is passed over, as one without the catalogue, and kept as the
    // reason when none above has it.
    FileFailure failure;
    auto unread = [&found, &failure] {
        if (failure && !found.unread) found.unread = failure;
        failure = FileFailure();
    };
    // The climb ends when ParentFolder returns "", after a drive root such as "D:\" has been
    // searched.
    for (std::string above = folder; !above.empty(); above = ParentFolder(above)) {
        std::string mods = SubFolderNamed(above, "mods", &failure);
        unread();
        std::string catalogue = mods;
        for (const char* name : {"std", "com", "maddox", "il2", "objects"}) {
            // Once one step of the chain is missing, the later names are not looked up.
            if (!catalogue.empty()) catalogue = SubFolderNamed(catalogue, name, &failure);
            unread();
        }
        if (!catalogue.empty() && FolderHoldsCatalogue(catalogue)) {
            found = {catalogue, mods, {}};
            return true;
        }
    }
    return false;
}

std::string MapsFolderOf(const std::string& modsFolder) { return modsFolder + "mapmods\\maps\\"; }
