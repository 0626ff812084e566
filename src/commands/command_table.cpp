/*
 * Holds the compile-time table of every menu item and command-line command, and the lookups over
 * it. A row is a check, with its factory, report, output file and finding kinds; or a plain run
 * function; or a menu entry with neither. Static assertions reject half-filled rows and shared
 * menu ids during the build. RunCommand fills a CommandInput from the shared folder state and
 * sends a row to its run function or to RunCheckCommand; a map check with no map chosen goes to
 * the window in which maps are picked.
 */
#include "commands/command_table.h"

#include "app/app_state.h"
#include "app/reports.h"
#include "checks/doubled_objects.h"
#include "checks/empty_references.h"
#include "checks/irregular_entries.h"
#include "checks/mesh_references.h"
#include "commands/check_all.h"
#include "commands/check_runs.h"
#include "lists/mission_builder_list.h"
#include "location/catalogue_folder.h"
#include "location/derived_paths.h"
#include "location/settings.h"
#include "maps/all_maps.h"
#include "maps/missing_map_objects.h"
#include "maps/missing_objects_window.h"
#include "rewrite/renumbering.h"

#include <algorithm>

namespace {

// The two reports of the mesh reference run open alike.
#define MESH_REPORT_OPENING                                                                             \
    "Obects sorted within standard titles (example: 'Title Furniture') up to 4.09b are not checked\r\n" \
    "Mod objects using sims/meshes of standard objects will cause wrong alert\r\n"

// Row order matters: CheckAllCommands keeps it within each group, and the lookups return the first
// match. The two missing-objects rows share a cliName and differ by cliOption. The first of them
// has no check-all group and sets no needsCatalogueFolder.
constexpr Command CommandRows[] = {
    {.menuId = MenuClose, .menu = "File", .menuText = "Close"},
    {.menuId = 3,
     .menu = "Search",
     .menuText = ".. doubled objects",
     .cliName = "doubled-objects",
     .summary = "building headers whose section names occur more than once",
     .writes = "Doubled_objects.txt",
     .check = Make<DoubledObjects>,
     .report = {.heading = "Doubled objects in your static.ini:\r\n\r\n",
                .noneTitle = "No doubled objects",
                .noneText = "No doubled objects found in your static.ini"},
     .kinds = {{{"doubled-object", Severity::Error}}},
     .checkAll = CheckAllGroup::Catalogue,
     .needsCatalogueFolder = true},
    {.menuId = 4,
     .menu = "Search",
     .menuText = ".. irregular entrys",
     .cliName = "irregular-entries",
     .summary = "lines that begin with none of the known prefixes",
     .writes = "Irregular_entrys.txt",
     .check = Make<IrregularEntries>,
     .report = {.heading = "Irregular entrys in your static.ini:\r\n\r\n",
                .noneTitle = "No irregular objects",
                .noneText = "No irregular objects found in your static.ini"},
     .kinds = {{{"irregular-entry", Severity::Warning}}},
     .checkAll = CheckAllGroup::Catalogue,
     .needsCatalogueFolder = true},
    {.menuId = 15,
     .menu = "Search/.. reference stuff",
     .menuText = ".. empty references",
     .cliName = "empty-references",
     .summary = "Mesh, MeshLive and MeshDead lines without a value",
     .writes = "Empty_references.txt",
     .check = Make<EmptyReferences>,
     .report = {.heading = "Empty references in your static.ini\r\n\r\n",
                .made = ReportMade::WhenBegun,
                .noneText = "No empty references found in your static.ini"},
     .kinds = {{{"empty-reference", Severity::Warning}}},
     .checkAll = CheckAllGroup::Catalogue,
     .needsCatalogueFolder = true},
    {.menuId = 6,
     .menu = "Numeration",
     .menuText = "Renumber static.ini",
     .cliName = "renumber",
     .summary = "rewrites static.ini with a number line above every building header",
     .writes = "static.ini",
     .needsCatalogueFolder = true,
     .run =
         [](const CommandInput& in) { return RenumberCatalogue(in.catalogueFolder, Numbering::Renumber); }},
    {.menuId = 7,
     .menu = "Numeration",
     .menuText = "Denumber static.ini",
     .cliName = "denumber",
     .summary = "rewrites static.ini without its number lines",
     .writes = "static.ini",
     .needsCatalogueFolder = true,
     .run =
         [](const CommandInput& in) { return RenumberCatalogue(in.catalogueFolder, Numbering::Denumber); }},
    {.menuId = 8,
     .menu = "Create",
     .menuText = ".. objects list for FMB",
     .cliName = "fmb-list",
     .summary = "object list for the mission builder, without plates (Static_list_FMB.txt)",
     .writes = "Static_list_FMB.txt",
     .needsCatalogueFolder = true,
     .run =
         [](const CommandInput& in) {
             // The call's return value is the command's result as it stands; only the BuilderList
             // value tells this row from the FMB+ row.
             return CreateMissionBuilderList(in.catalogueFolder, BuilderList::Fmb);
         }},
    {.menuId = 9,
     .menu = "Create",
     .menuText = ".. objects list for FMB+",
     .cliName = "fmb-plus-list",
     .summary = "object list for FMB+, with plates (Static_list_FMBplus.txt)",
     .writes = "Static_list_FMBplus.txt",
     .needsCatalogueFolder = true,
     .run =
         [](const CommandInput& in) {
             return CreateMissionBuilderList(in.catalogueFolder, BuilderList::FmbPlus);
         }},
    // The menu item opens the window in which maps are picked; verrant-cli names the map.
    {.menuId = 2,
     .menu = "Search",
     .menuText = ".. missing objects",
     .cliName = "missing-objects",
     .summary = "objects a map (--map FILE) places that the catalogue lacks",
     .writes = "Missing_objects.txt",
     .check = Make<MissingMapObjects>,
     .report = {.heading = "Missing objects in your static.ini:\r\n\r\n",
                .noneTitle = "No missing objects found",
                .noneText = "All maps objects found in your static.ini"},
     .kinds = {{{"missing-object", Severity::Error}}},
     .notOpened = nullptr,
     .takesMap = true},
    {.cliName = "missing-objects",
     .cliOption = "--all-maps",
     .summary = "every actors.static under mods\\mapmods\\maps\\ (Missing_objects_all_maps.txt)",
     .writes = "Missing_objects_all_maps.txt",
     .check = Make<AllMaps>,
     .report = {.heading = "Missing objects of all maps in your static.ini:\r\n\r\n",
                .noneTitle = "No missing objects found",
                .noneText = "All maps objects found in your static.ini"},
     .kinds = {{{"missing-object", Severity::Error}, {"not-a-map", Severity::Warning}}},
     .checkAll = CheckAllGroup::Maps,
     .needsCatalogueFolder = true,
     .takesMapsFolder = true},
    {.menuId = 5,
     .menu = "Search/.. reference stuff",
     .menuText = ".. wrong sim references",
     .cliName = "wrong-sim-references",
     .summary = "mesh files that no 3do folder of a mod holds",
     .writes = "Missing_3do.txt",
     .check = Make<MeshReferences, MeshCheck::MissingMeshes>,
     .report = {.heading = MESH_REPORT_OPENING "Wrong sim references in your static.ini:\r\n\r\n",
                .made = ReportMade::WhenBegun,
                .noneText = "No wrong references found\r\n"},
     .kinds = {{{"missing-mesh", Severity::Error}}},
     .checkAll = CheckAllGroup::Meshes,
     .needsCatalogueFolder = true},
    {.menuId = 14,
     .menu = "Search/.. reference stuff",
     .menuText = ".. doubled used sims",
     .cliName = "doubled-used-sims",
     .summary = "objects whose MeshLive and MeshDead are the same file",
     .writes = "Doubled_sims_or_meshes.txt",
     .check = Make<MeshReferences, MeshCheck::SharedLiveDeadMeshes>,
     .report = {.heading = MESH_REPORT_OPENING "Doubled used sims in your static.ini:\r\n\r\n \r\n"
                                               "**************************************\r\n"
                                               "Using the same MeshLive/MeshDead\r\n"
                                               "**************************************\r\n \r\n",
                .made = ReportMade::WhenBegun,
                .noneText = "No doubled used Meshs found\r\n"},
     .kinds = {{{"shared-live-dead-mesh", Severity::Warning}}},
     .checkAll = CheckAllGroup::Meshes,
     .needsCatalogueFolder = true},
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
     .run =
         [](const CommandInput& in) {
             // Turns SavePath's bool into Done or Failed; this row has no cliName, so CommandNamed
             // never finds it.
             return SavePath(in.catalogueFolder, in.startFolder) ? CommandResult::Done
                                                                 : CommandResult::Failed;
         }},
    {.menuId = 12,
     .menu = "Path",
     .menuText = "Clear path to static.ini/maps folder",
     .summary = "deletes verrant.ini",
     .run =
         [](const CommandInput&) {
             // Clearing reports no failure: this row always gives Done.
             ClearPath();
             return CommandResult::Done;
         }},
    {.menuId = 13, .menu = "?", .menuText = "Verrant V.1.3 - keeps your static.ini tidy"},
    {.menuId = OpenCatalogueButtonId,
     .summary = "opens static.ini in the text viewer",
     .needsCatalogueFolder = true,
     .run =
         [](const CommandInput& in) {
             // Always Done, whatever the viewer does. The row has neither menu nor cliName, so
             // only its button id reaches it.
             OpenCatalogueInViewer(in.catalogueFolder);
             return CommandResult::Done;
         }},
};
#undef MESH_REPORT_OPENING

// A null and an empty string both count as not given, so an empty writes or kind name fails
// IsWhole just like a missing one.
constexpr bool Given(const char* text) { return text != nullptr && text[0] != '\0'; }

// What a row must hold to be run without a crash: a menu item has its menu and id, and a check its
// unit, report, file and kinds; whatever check-all or a map is given to is a check.
constexpr bool IsWhole(const Command& row) {
    // check is whether the row has a factory; the later tests tie the check-only fields to it,
    // some in both directions.
    const bool check = static_cast<bool>(row.check);
    // For the --all-maps row: no menuText; cliOption with a cliName; a check with its first kind,
    // heading and writes; a second kind only on a check; group Maps on a check; takesMap false. So
    // it passes.
    return (!row.menuText || (Given(row.menu) && row.menuId != 0)) && (!row.cliOption || row.cliName) &&
           check == Given(row.kinds[0].name) && check == Given(row.report.heading) &&
           (!check || Given(row.writes)) && (!row.kinds[1].name || check) &&
           (row.checkAll == CheckAllGroup::None || check) && (!row.takesMap || check);
}

// Compares every pair of rows during the build; rows with id 0 never clash, and the close item and
// the open button take part like any other id.
constexpr bool IdsAreOwn() {
    for (const Command& a : CommandRows)
        for (const Command& b : CommandRows)
            if (&a != &b && a.menuId != 0 && a.menuId == b.menuId) return false;
    return true;
}

// Both assertions are evaluated during the build, so a bad row stops compilation instead of
// failing at run time.
static_assert(std::ranges::all_of(CommandRows, IsWhole), "a row of the command table is half filled");
static_assert(IdsAreOwn(), "two rows of the command table share a menu id");

}  // namespace

// A span over the table, so other code sees the rows without copying them.
const std::span<const Command> Commands = CommandRows;

const Command* CommandWithId(int id) {
    // Id 0 marks rows without a menu item, such as the --all-maps row and check-all, so it matches
    // nothing.
    if (id == 0) return nullptr;
    for (const Command& command : Commands)
        if (command.menuId == id) return &command;
    return nullptr;
}

const Command* CommandNamed(std::string_view cliName, std::string_view cliOption) {
    // Rows without cliName are skipped, and a row without cliOption matches only an empty option:
    // "missing-objects" alone finds the map row, and with "--all-maps" it finds the all-maps row.
    for (const Command& command : Commands)
        if (command.cliName && cliName == command.cliName &&
            cliOption == (command.cliOption ? command.cliOption : ""))
            return &command;
    return nullptr;
}

// Gives "" for a row without cliName, and "missing-objects --all-maps" for the row with an option.
std::string CliWords(const Command& command) {
    std::string words = command.cliName ? command.cliName : "";
    if (command.cliOption) words = words + " " + command.cliOption;
    return words;
}

std::span<const FindingKind> KindsOf(const Command& check) {
    // kinds holds two entries: the count is 2 when the second is named, 1 when only the first is,
    // else 0; the --all-maps row gives 2.
    return std::span(check.kinds).first(check.kinds[1].name ? 2 : check.kinds[0].name ? 1 : 0);
}

// check-all has no check of its own but reports its steps' findings, so it counts as listing
// findings too.
bool ListsFindings(const Command& command) { return command.check || command.run == CheckAll; }

// Groups go in the order Catalogue, Meshes, Maps, with table order inside each. With the rows
// above that is the three catalogue checks, the two mesh checks, then the all-maps check.
std::vector<const Command*> CheckAllCommands() {
    std::vector<const Command*> steps;
    for (CheckAllGroup group : {CheckAllGroup::Catalogue, CheckAllGroup::Meshes, CheckAllGroup::Maps})
        for (const Command& command : Commands)
            if (command.checkAll == group) steps.push_back(&command);
    return steps;
}

CommandResult RunCommand(const Command& command, const std::string& mapSelection,
                         const std::function<void(const std::string&)>& summary, FindingsWriter* findings) {
    // Rows with neither check nor run, the menu-only ones, give Done before any folder is needed.
    if (!command.check && !command.run) return CommandResult::Done;
    // NoFolder when a needed catalogue folder cannot be settled; the input is built only
    // afterwards, from the shared state as it then stands.
    if (command.needsCatalogueFolder && !EnsureCatalogueFolder()) return CommandResult::NoFolder;
    CommandInput input;
    input.catalogueFolder = CatalogueFolder;
    // An empty ModsFolder falls back to the mods root derived from the catalogue folder.
    input.modsRoot = ModsFolder.empty() ? DeriveModsRoot(CatalogueFolder) : ModsFolder;
    input.mapsPattern = MapsPattern;
    // The folder of MapsPattern, up to and including its last backslash.
    input.mapsFolder = MapsPattern.substr(0, MapsPattern.rfind('\\') + 1);
    input.mapSelection = mapSelection;
    input.startFolder = StartFolder;
    input.summary = summary;
    input.findings = findings;
    // A run row gets the input as it is; check rows continue below.
    if (!command.check) return command.run(input);
    // A check that takes no map, or one already given a map selection, runs at once.
    if (!command.takesMap || !mapSelection.empty()) return RunCheckCommand(command, input);
    // Otherwise the window picks the maps. Each pick sets the captured input's selection and
    // catalogue folder and runs the check, and the window's own results are not passed back.
    ShowMissingObjectsWindow(MapsPattern,
                             [&](const std::string& selection, const std::string& catalogueFolder) {
                                 input.mapSelection = selection;
                                 input.catalogueFolder = catalogueFolder;
                                 RunCheckCommand(command, input);
                             });
    // The result is NothingFound, whatever the checks started from the window found.
    return CommandResult::NothingFound;
}
