#include "maps/all_maps.h"

#include "app/catalogue_loading.h"
#include "app/messages.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/name_table.h"
#include "catalogue/text.h"
#include "maps/map_file.h"
#include "platform/platform.h"

#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {

// A file named actors.static below the maps folder, and what the windows of catalogue names found
// of the names it places.
struct MapPlaces {
    std::string path;    // relative to the maps folder
    std::string folder;  // the file's folder and name, to read it again for every window
    std::string fileName;
    MapTest test = MapTest::NotMap;
    std::vector<bool> defined;  // per placed name: some window of the catalogue holds it
};

// The walk of the maps folder: the folders entered, by what they are on the disk, so that none is
// entered twice however it is reached.
struct MapsWalk {
    CheckRun& run;
    std::string mapsFolder;
    std::set<std::pair<std::uint64_t, std::uint64_t>> entered;  // volume and index of each folder
    std::vector<std::string> mapFiles;
    int unread = 0;
};

// A folder or map below the maps folder that could not be read is a failure of the check, named
// with the system's reason; the walk goes on with the rest.
void TellUnread(CheckRun& run, const std::string& relative, const FileFailure& behind, int& unread) {
    run.Tell({"Maps failure", "Can't read " + relative, behind});
    ++unread;
}

// Lists the folder unless it was entered before; false, with nothing listed, when it was or when it
// cannot be listed (then with the reason).
bool EnterFolder(MapsWalk& walk, const std::string& relative, std::vector<FolderEntry>& entries, bool& before,
                 FileFailure* failure = nullptr) {
    FileIdentity identity;
    before = false;
    entries.clear();
    if (!FolderIdentity(walk.mapsFolder + relative, identity, failure)) return false;
    before = !walk.entered.insert({identity.volume, identity.index}).second;
    return !before && ListFolder(walk.mapsFolder + relative + "*.*", entries, failure);
}

// Whether a link that lists as no folder leads anywhere. One that opens leads to a file, which is no
// map folder; one that leads nowhere (its target gone, a loop of links, a folder on the way that may
// not be passed) may stand for a map folder the game would read.
bool LinkLeadsAnywhere(const std::string& path, FileFailure& failure) {
    const Handle file = OpenForReading(path, &failure);
    if (file == 0) return false;
    CloseFile(file);
    return true;
}

// Depth first, each folder in the order the listing gives (names by their upper case, as NTFS
// keeps them), so the paths come out in path order without regard to letter case. Links to folders
// are followed, as the game reads through them; a folder reached again, through a link or by its own
// path, is passed by, so each is checked once, by the path the walk reached it by first. A map file
// that is a link is read as the game reads it, through the link.
void CollectMapFiles(MapsWalk& walk, const std::vector<FolderEntry>& entries, const std::string& relative) {
    for (const FolderEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = relative + entry.name;
        FileFailure failure;
        if (!entry.isFolder) {
            if (LowerCopy(entry.name) == "actors.static")
                walk.mapFiles.push_back(path);
            else if (entry.isLink && !LinkLeadsAnywhere(walk.mapsFolder + path, failure))
                TellUnread(walk.run, path + "\\", failure, walk.unread);
            continue;
        }
        const std::string inner = path + "\\";
        std::vector<FolderEntry> innerEntries;
        bool before = false;
        if (EnterFolder(walk, inner, innerEntries, before, &failure))
            CollectMapFiles(walk, innerEntries, inner);
        else if (!before)
            TellUnread(walk.run, inner, failure, walk.unread);
    }
}

// A map lists a name it places many times once, at its first placement: a builder wants to know
// what to add, not how often it stands on the map.
std::vector<std::string> MissingNamesOnce(const std::vector<std::string>& mapNames,
                                          const std::vector<bool>& defined) {
    std::vector<std::string> missing;
    std::vector<std::string_view> seenNames;
    seenNames.reserve(mapNames.size());
    NameTable seen = NameTableFor(mapNames.size());
    for (std::size_t i = 0; i < mapNames.size(); ++i) {
        if (defined[i]) continue;
        int& slot = NameSlot(seen, seenNames, mapNames[i]);
        if (slot >= 0) continue;
        slot = static_cast<int>(seenNames.size());
        seenNames.push_back(mapNames[i]);
        missing.push_back(mapNames[i]);
    }
    return missing;
}

std::vector<MapPlaces> MapPlacesOf(CheckRun& run, const std::string& mapsFolder,
                                   const std::vector<std::string>& mapFiles, int& unread) {
    std::vector<MapPlaces> maps;
    for (const std::string& path : mapFiles) {
        std::size_t slash = path.rfind('\\');
        MapPlaces map;
        map.path = path;
        map.folder = mapsFolder + path.substr(0, slash + 1);
        map.fileName = path.substr(slash + 1);
        FileFailure readFailure;
        map.test = TestMapFile(map.folder, map.fileName, readFailure);
        if (map.test == MapTest::Unreadable) TellUnread(run, path, readFailure, unread);
        maps.push_back(std::move(map));
    }
    return maps;
}

// The names a map places, read again for each window; a map that can no longer be read is told of
// once and checked no further.
bool ReadMapNames(CheckRun& run, MapPlaces& map, std::vector<std::string>& mapNames, int& unread) {
    std::string mapText;
    FileFailure readFailure;
    if (!ReadMapFileText(map.folder, map.fileName, mapText, readFailure)) {
        map.test = MapTest::Unreadable;
        TellUnread(run, map.path, readFailure, unread);
        return false;
    }
    mapNames = ExtractMapObjectNames(mapText);
    return true;
}

// Marks the placed names that one window of catalogue names holds.
void MarkDefinedNames(MapPlaces& map, const std::vector<std::string>& mapNames, const HeldNames& window,
                      NameTable& held) {
    map.defined.resize(mapNames.size());
    for (std::size_t i = 0; i < mapNames.size(); ++i)
        if (!map.defined[i] && NameSlot(held, window.names, mapNames[i]) >= 0) map.defined[i] = true;
}

// The findings with the last window: a block per map with missing names, in path order, then the
// files that are no maps. Only their paths are held until then. With a folder or map left unread the
// check failed, whatever the others hold: what was found is reported, but nothing is called clean.
CheckEnd ReportMissingNames(CheckRun& run, std::vector<MapPlaces>& maps, const HeldNames& window,
                            NameTable& held, AllMapsCount& count) {
    enum Kind { MissingObject, NotAMap };
    std::vector<std::string> notMaps;
    for (MapPlaces& map : maps) {
        if (map.test == MapTest::NotMap) {
            notMaps.push_back(map.path);
            if (run.listing) run.Progress("Not a map file: " + map.path);
            continue;
        }
        std::vector<std::string> mapNames;
        if (map.test == MapTest::Unreadable || !ReadMapNames(run, map, mapNames, count.unread)) continue;
        ++count.maps;
        MarkDefinedNames(map, mapNames, window, held);
        std::vector<std::string> missing = MissingNamesOnce(mapNames, map.defined);
        if (run.listing)
            run.Progress("Map: " + map.path + ": " + std::to_string(mapNames.size()) + " objects, " +
                         std::to_string(missing.size()) + " missing");
        if (missing.empty()) continue;
        ++count.mapsWithMissing;
        count.namesMissing += static_cast<int>(missing.size());
        // An empty line opens each block; the report's own follows its heading.
        const std::string heading = "Map: " + map.path;
        const TextLine opening[] = {{""}, {heading}};
        for (std::size_t i = 0; i < missing.size(); ++i) {
            const TextLine lines[] = {opening[0], opening[1], {missing[i]}};
            run.Found({.kind = MissingObject,
                       .lines = std::span(lines).subspan(i > 0                ? 2
                                                         : run.Findings() > 0 ? 0
                                                                              : 1),
                       .section = missing[i],
                       .map = map.path});
        }
    }
    count.notMaps = static_cast<int>(notMaps.size());
    for (std::size_t i = 0; i < notMaps.size(); ++i) {
        const std::string said = "Not a map file: " + notMaps[i];
        const TextLine lines[] = {{""}, {said}};
        run.Found({.kind = NotAMap,
                   .lines = std::span(lines).subspan(i == 0 && run.Findings() > 0 ? 0 : 1),
                   .map = notMaps[i]});
    }
    return count.unread == 0 ? CheckEnd::Complete : CheckEnd::Partial;
}

// Lists the maps folder and every folder below it, and tests each map file found.
bool FindMapFiles(CheckRun& run, const std::string& mapsFolder, std::vector<MapPlaces>& maps, int& unread) {
    MapsWalk walk{run, mapsFolder, {}, {}, 0};
    std::vector<FolderEntry> entries;
    bool before = false;
    FileFailure failure;
    if (!EnterFolder(walk, "", entries, before, &failure)) {
        run.KeepReason(MapsFolderNotListed(mapsFolder, failure));
        return false;
    }
    CollectMapFiles(walk, entries, "");
    unread = walk.unread;
    maps = MapPlacesOf(run, mapsFolder, walk.mapFiles, unread);
    return true;
}

}  // namespace

std::string AllMapsSummary(const AllMapsCount& count) {
    std::string summary = std::to_string(count.maps) + " maps checked, " +
                          std::to_string(count.mapsWithMissing) + " with missing objects, " +
                          std::to_string(count.namesMissing) + " names missing, " +
                          std::to_string(count.notMaps) + " not map files";
    if (count.unread > 0) summary += ", " + std::to_string(count.unread) + " could not be read";
    return summary;
}

Message MapsFolderNotListed(const std::string& mapsFolder, const FileFailure& behind) {
    return {"no maps folder " + SystemPathOf(mapsFolder), behind.Told(), behind};
}

bool AllMaps::TakeLine(LineReader& reader, std::string_view, std::string_view line) {
    if (!IsBuildingHeader(line) || HoldName(*names_, reader, SectionNameByBracket(line))) return true;
    ended_ = false;
    return false;
}

// The catalogue's names are held a window at a time and every map is read against each window; a
// catalogue whose names fit in one window is read once, and every map once.
CheckEnd AllMaps::Finish(bool whole) {
    if (!whole) return CheckEnd::Failed;
    AllMapsCount count;
    std::vector<MapPlaces> maps;
    for (long long first = 0;;) {
        bool ended = ended_;
        if (first > 0) {
            names_.reset();
            LineReader catalogue;
            // A later pass that does not open is a read that failed partway.
            if (!CataloguePasses(run_.input.catalogueFolder)(catalogue)) {
                run_.Tell(CatalogueFailure(catalogue, CantReadCatalogue));
                return CheckEnd::Failed;
            }
            SkipBuildingHeaders(catalogue, first);
            HeldNames& names = names_.emplace(run_.window);
            ended = true;
            ForEachBuildingSectionName(
                catalogue, [&](std::string_view name) { ended = ended && HoldName(names, catalogue, name); });
            if (catalogue.ReadFailed()) {
                run_.Tell(CatalogueFailure(catalogue, CantReadCatalogue));
                return CheckEnd::Failed;
            }
        }
        const HeldNames* window = &*names_;
        if (first == 0 && !FindMapFiles(run_, run_.input.mapsFolder, maps, count.unread))
            return CheckEnd::Failed;
        NameTable held = FirstPlaces(window->names);
        if (ended) {
            if (run_.listing) run_.ClearProgress();
            const CheckEnd end = ReportMissingNames(run_, maps, *window, held, count);
            run_.Summarize(AllMapsSummary(count));
            return end;
        }
        for (MapPlaces& map : maps) {
            std::vector<std::string> mapNames;
            if (map.test == MapTest::Map && ReadMapNames(run_, map, mapNames, count.unread))
                MarkDefinedNames(map, mapNames, *window, held);
        }
        first += static_cast<long long>(window->names.size());
    }
}
