/*
 * Finds the object names one map places that the catalogue's building sections lack. Begin reads
 * the map's names once and builds a FirstOrdinals table from them. Each catalogue line that is a
 * building header then goes through Header, in file order. Finish asks the table about every map
 * name in map order, repeats included, and reports each one no header matched. Begin must succeed
 * before TakeLine runs, since found_ is only filled there.
 */
#include "maps/missing_map_objects.h"

#include "app/messages.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/name_table.h"
#include "maps/map_file.h"

// names holds views of the strings in mapNames, so that vector must outlive the table. places is
// built from names, which the member order makes ready first.
FirstOrdinals::FirstOrdinals(const std::vector<std::string>& mapNames)
    : names(mapNames.begin(), mapNames.end()),
      places(FirstPlaces(names)),
      first(names.size(), NotInCatalogue) {}

// ordinal counts every header, matched or not, and only the first match is kept: headers A, B, A
// give A ordinal 0 and B ordinal 1.
void FirstOrdinals::Header(std::string_view name) {
    int slot = NameSlot(places, names, name);
    if (slot >= 0 && first[slot] == NotInCatalogue) first[slot] = ordinal;
    ++ordinal;
}

int FirstOrdinals::Of(std::string_view name) { return first[NameSlot(places, names, name)]; }

std::vector<int> FirstSectionOrdinals(const std::vector<std::string>& mapNames, LineReader& catalogue) {
    FirstOrdinals found(mapNames);
    ForEachBuildingSectionName(catalogue, [&](std::string_view name) { found.Header(name); });
    std::vector<int> ordinals;
    ordinals.reserve(mapNames.size());
    for (const std::string& name : mapNames) ordinals.push_back(found.Of(name));
    return ordinals;
}

// The map passed its test a moment before; a read that fails now would judge only part of it.
bool MissingMapObjects::Begin() {
    std::string folder, fileName;
    SplitMapFileSelection(run_.input.mapSelection, folder, fileName);
    map_ = folder + fileName;
    std::string mapText;
    FileFailure readFailure;
    if (!ReadMapFileText(folder, fileName, mapText, readFailure)) {
        run_.Tell({"Maps failure", "Can't read " + map_, readFailure});
        return false;
    }
    mapNames_ = ExtractMapObjectNames(mapText);
    found_.emplace(mapNames_);
    DrainPendingEvents();
    return true;
}

bool MissingMapObjects::TakeLine(LineReader&, std::string_view, std::string_view line) {
    if (IsBuildingHeader(line)) found_->Header(SectionNameByBracket(line));
    return true;
}

// A catalogue read that did not reach its end, or a Begin that failed and left found_ empty, gives
// no findings at all.
CheckEnd MissingMapObjects::Finish(bool whole) {
    if (!whole || !found_) return CheckEnd::Failed;
    DrainPendingEvents();
    if (run_.listing) run_.ClearProgress();
    for (const std::string& name : mapNames_) {
        const int ordinal = found_->Of(name);
        if (ordinal != NotInCatalogue && run_.listing) {
            DrainPendingEvents();
            run_.Progress("Found object (" + std::to_string(ordinal) + "): " + name);
        }
        DrainPendingEvents();
        if (ordinal != NotInCatalogue) continue;
        const TextLine lines[] = {{name}};
        run_.Found({.lines = lines, .section = name, .map = map_});
        if (run_.listing) run_.Progress("Missing: " + name);
    }
    if (run_.listing) {
        run_.Progress("");
        run_.Progress("Total number of objects: " + std::to_string(mapNames_.size()));
    }
    return CheckEnd::Complete;
}
