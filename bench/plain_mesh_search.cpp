/*
 * Marks each index entry's meshes found by opening every set mesh path once under each mod folder
 * that holds a 3do folder, without listing the mesh folders themselves. Mods are taken in the
 * order the mods root lists them. If the mods root does not list, the search ends at once; a mod
 * that does not list is passed over.
 */
#include "plain_mesh_search.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "catalogue/text.h"
#include "checks/mesh_folder_search.h"

void SearchModMeshFoldersPlainly(std::vector<MeshIndexEntry>& index, const std::string& modsRoot,
                                 Handle bar) {
    int visits = 0, position = 0;
    std::vector<FolderEntry> mods, inMod;
    if (!ListFolder(modsRoot + "*.*", mods)) return;
    for (const FolderEntry& mod : mods) {
        DrainPendingEvents();
        if (!mod.isFolder || !ListFolder(modsRoot + mod.name + "\\*.*", inMod)) continue;
        for (const FolderEntry& folder : inMod) {
            if (!folder.isFolder || LowerCopy(folder.name) != "3do") continue;
            DrainPendingEvents();
            if (ProgressListOn) AddProgressLine("Check: " + ShownModsRoot(modsRoot) + mod.name + "\\3do");
            for (MeshIndexEntry& entry : index) {
                ++visits;
                for (const MeshSlot& slot : MeshSlots) {
                    // An entry with an empty title has none of its meshes looked for. A slot's
                    // path is relative to the mod folder, so it is appended after the mod name.
                    if (entry.title.empty() || (entry.*slot.value).empty()) continue;
                    Handle file = OpenForReading((modsRoot + mod.name + "\\").append(entry.*slot.value));
                    if (file == 0) continue;
                    entry.*slot.found = true;
                    CloseFile(file);
                }
                // Visits count across all mods and folders. The bar first moves on the 5000th
                // visit, then after every further 4999, since visits restarts at 1. Position runs
                // 1 to 35 and goes from 35 back to 1.
                if (visits != 5000) continue;
                if (++position == 36) position = 1;
                SetProgressBarPosition(bar, position);
                visits = 1;
            }
        }
    }
}
