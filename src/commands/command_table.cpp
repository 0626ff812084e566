#include "commands/command_table.h"

#include "app/app_state.h"
#include "app/reports.h"
#include "checks/doubled_objects.h"
#include "checks/empty_references.h"
#include "checks/irregular_entries.h"
#include "checks/mesh_references.h"
#include "commands/check_all.h"
#include "lists/mission_builder_list.h"
#include "location/catalogue_folder.h"
#include "location/derived_paths.h"
#include "location/settings.h"
#include "maps/all_maps.h"
#include "maps/missing_map_objects.h"
#include "maps/missing_objects_window.h"
#include "rewrite/renumbering.h"

namespace {

// A catalogue check as a command, its count of findings left to check-all.
template <CommandResult (*check)(const std::string&, int&)>
CommandResult OnCatalogue(const CommandInput& input) {
    int findings = 0;
    return check(input.catalogueFolder, findings);
}

CommandResult CheckMissingObjects(const CommandInput& input) {
    if (!input.mapSelection.empty()) return FindMissingMapObjects(input.mapSelection, input.catalogueFolder);
    ShowMissingObjectsWindow(input.mapsPattern);
    return CommandResult::NothingFound;
}

CommandResult CheckMissingObjectsOfAllMaps(const CommandInput& input) {
    AllMapsCount count;
    CommandResult result = CheckAllMaps(input.catalogueFolder, input.mapsFolder, count);
    // A check that left a folder or map unread still says what it checked.
    if ((result != CommandResult::Failed || count.unread > 0) && input.summary)
        input.summary(AllMapsSummary(count));
    return result;
}

const Command CommandRows[] = {
    {.menuId = MenuClose, .menu = "File", .menuText = "Close"},
    {.menuId = 3,
     .menu = "Search",
     .menuText = ".. doubled objects",
     .cliName = "doubled-objects",
     .summary = "building headers whose section names occur more than once",
     .writes = "Doubled_objects.txt",
     .findingKinds = "doubled-object",
     .checkAll = CheckAllGroup::Catalogue,
     .needsCatalogueFolder = true,
     .run = OnCatalogue<FindDoubledObjects>},
    {.menuId = 4,
     .menu = "Search",
     .menuText = ".. irregular entrys",
     .cliName = "irregular-entries",
     .summary = "lines that begin with none of the known prefixes",
     .writes = "Irregular_entrys.txt",
     .findingKinds = "irregular-entry",
     .checkAll = CheckAllGroup::Catalogue,
     .needsCatalogueFolder = true,
     .run = OnCatalogue<CheckIrregularEntries>},
    {.menuId = 15,
     .menu = "Search/.. reference stuff",
     .menuText = ".. empty references",
     .cliName = "empty-references",
     .summary = "Mesh, MeshLive and MeshDead lines without a value",
     .writes = "Empty_references.txt",
     .findingKinds = "empty-reference",
     .checkAll = CheckAllGroup::Catalogue,
     .needsCatalogueFolder = true,
     .run = OnCatalogue<FindEmptyReferences>},
    {.menuId = 6,
     .menu = "Numeration",
     .menuText = "Renumber static.ini",
     .cliName = "renumber",
     .summary = "rewrites static.ini with a number line above every building header",
     .writes = "static.ini",
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) { return RenumberCatalogue(in.catalogueFolder, Numbering::Renumber); }},
    {.menuId = 7,
     .menu = "Numeration",
     .menuText = "Denumber static.ini",
     .cliName = "denumber",
     .summary = "rewrites static.ini without its number lines",
     .writes = "static.ini",
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) { return RenumberCatalogue(in.catalogueFolder, Numbering::Denumber); }},
    {.menuId = 8,
     .menu = "Create",
     .menuText = ".. objects list for FMB",
     .cliName = "fmb-list",
     .summary = "object list for the mission builder, without plates (Static_list_FMB.txt)",
     .writes = "Static_list_FMB.txt",
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) { return CreateMissionBuilderList(in.catalogueFolder, BuilderList::Fmb); }},
    {.menuId = 9,
     .menu = "Create",
     .menuText = ".. objects list for FMB+",
     .cliName = "fmb-plus-list",
     .summary = "object list for FMB+, with plates (Static_list_FMBplus.txt)",
     .writes = "Static_list_FMBplus.txt",
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) {
         return CreateMissionBuilderList(in.catalogueFolder, BuilderList::FmbPlus);
     }},
    // The menu item opens the window in which maps are picked; verrant-cli names the map.
    {.menuId = 2,
     .menu = "Search",
     .menuText = ".. missing objects",
     .cliName = "missing-objects",
     .summary = "objects a map (--map FILE) places that the catalogue lacks",
     .writes = "Missing_objects.txt",
     .findingKinds = "missing-object",
     .takesMap = true,
     .run = CheckMissingObjects},
    {.cliName = "missing-objects",
     .cliOption = "--all-maps",
     .summary = "every actors.static under mods\\mapmods\\maps\\ (Missing_objects_all_maps.txt)",
     .writes = "Missing_objects_all_maps.txt",
     .findingKinds = "missing-object not-a-map",
     .checkAll = CheckAllGroup::Maps,
     .needsCatalogueFolder = true,
     .takesMapsFolder = true,
     .run = CheckMissingObjectsOfAllMaps},
    {.menuId = 5,
     .menu = "Search/.. reference stuff",
     .menuText = ".. wrong sim references",
     .cliName = "wrong-sim-references",
     .summary = "mesh files that no 3do folder of a mod holds",
     .writes = "Missing_3do.txt",
     .findingKinds = "missing-mesh",
     .checkAll = CheckAllGroup::Meshes,
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) {
         return CheckMeshReferences(in.catalogueFolder, in.modsRoot, MeshCheck::MissingMeshes);
     }},
    {.menuId = 14,
     .menu = "Search/.. reference stuff",
     .menuText = ".. doubled used sims",
     .cliName = "doubled-used-sims",
     .summary = "objects whose MeshLive and MeshDead are the same file",
     .writes = "Doubled_sims_or_meshes.txt",
     .findingKinds = "shared-live-dead-mesh",
     .checkAll = CheckAllGroup::Meshes,
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) {
         return CheckMeshReferences(in.catalogueFolder, in.modsRoot, MeshCheck::SharedLiveDeadMeshes);
     }},
    {.cliName = "check-all",
     .summary = "the five catalogue checks and every map, one line each; rewrites nothing",
     .needsCatalogueFolder = true,
     .takesMapsFolder = true,
     .run = CheckAll},
    {.menuId = 11,
     .menu = "Path",
     .menuText = "Save path to static.ini/maps folder",
     .summary = "saves the catalogue folder in verrant.ini",
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) {
         return SavePath(in.catalogueFolder, in.startFolder) ? CommandResult::Done : CommandResult::Failed;
     }},
    {.menuId = 12,
     .menu = "Path",
     .menuText = "Clear path to static.ini/maps folder",
     .summary = "deletes verrant.ini",
     .run = [](const CommandInput&) {
         ClearPath();
         return CommandResult::Done;
     }},
    {.menuId = 13, .menu = "?", .menuText = "Verrant V.1.3 - keeps your static.ini tidy"},
    {.menuId = OpenCatalogueButtonId,
     .summary = "opens static.ini in the text viewer",
     .needsCatalogueFolder = true,
     .run = [](const CommandInput& in) {
         OpenCatalogueInViewer(in.catalogueFolder);
         return CommandResult::Done;
     }},
};
}  // namespace

const std::span<const Command> Commands = CommandRows;

const Command* CommandWithId(int id) {
    if (id == 0) return nullptr;
    for (const Command& command : Commands)
        if (command.menuId == id) return &command;
    return nullptr;
}

const Command* CommandNamed(std::string_view cliName, std::string_view cliOption) {
    for (const Command& command : Commands)
        if (command.cliName && cliName == command.cliName && cliOption == (command.cliOption ? command.cliOption : ""))
            return &command;
    return nullptr;
}

std::string CliWords(const Command& command) {
    std::string words = command.cliName ? command.cliName : "";
    if (command.cliOption) words = words + " " + command.cliOption;
    return words;
}

const Command* CommandWithWords(std::string_view words) {
    for (const Command& command : Commands)
        if (command.cliName && CliWords(command) == words) return &command;
    return nullptr;
}

std::vector<const Command*> CheckAllCommands() {
    std::vector<const Command*> steps;
    for (CheckAllGroup group : {CheckAllGroup::Catalogue, CheckAllGroup::Meshes, CheckAllGroup::Maps})
        for (const Command& command : Commands)
            if (command.checkAll == group) steps.push_back(&command);
    return steps;
}

CommandResult RunCommand(const Command& command, const std::string& mapSelection,
                         const std::function<void(const std::string&)>& summary,
                         const std::function<void(const std::string&, CommandResult)>& checkDone) {
    if (!command.run) return CommandResult::Done;
    if (command.needsCatalogueFolder && !EnsureCatalogueFolder()) return CommandResult::NoFolder;
    CommandInput input;
    input.catalogueFolder = CatalogueFolder;
    input.modsRoot = ModsFolder.empty() ? DeriveModsRoot(CatalogueFolder) : ModsFolder;
    input.mapsPattern = MapsPattern;
    input.mapsFolder = MapsPattern.substr(0, MapsPattern.rfind('\\') + 1);
    input.mapSelection = mapSelection;
    input.startFolder = StartFolder;
    input.summary = summary;
    input.checkDone = checkDone;
    return command.run(input);
}
