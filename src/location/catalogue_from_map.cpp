/*
 * Guesses the catalogue folder from a chosen map's path, cut at its first "mod" in any letter
 * case. When static.ini is not there, it falls back to the chooser.
 */
#include "location/catalogue_from_map.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "catalogue/text.h"
#include "location/catalogue_folder.h"

std::string DeriveCatalogueFolderFromMap(const std::string& mapSelection) {
    std::size_t found = LowerCopy(mapSelection).find("mod");
    // "D:\Sim\MODS\x\actors.static" gives "D:\Sim\mods\std\com\maddox\il2\objects\"; a path
    // without "mod" gives the relative path alone.
    std::string prefix = found == std::string::npos ? "" : mapSelection.substr(0, found);
    return prefix + "mods\\std\\com\\maddox\\il2\\objects\\";
}

std::string LocateCatalogueFromMapFile(const std::string& mapSelection) {
    CatalogueFolder = DeriveCatalogueFolderFromMap(mapSelection);
    if (!FolderHoldsCatalogue(CatalogueFolder)) {
        ShowMessage("static.ini not found", "Select static.ini manuelly");
        // A closed chooser leaves CatalogueFolder empty.
        CatalogueFolder = ChooseCatalogueFolder();
    }
    return CatalogueFolder;
}
