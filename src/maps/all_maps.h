// Every map of a tree at once: each actors.static under the maps folder tested and checked as a
// picked map is, with one report for all of them.
#pragma once

#include "app/command_result.h"
#include "catalogue/name_table.h"

#include <string>
#include <vector>

struct AllMapsCount {
    int maps = 0;             // files that passed the map test
    int mapsWithMissing = 0;  // maps placing at least one name the catalogue lacks
    int namesMissing = 0;     // those names, each once per map
    int notMaps = 0;          // files named actors.static that failed the map test
    int unread = 0;           // folders and maps below the maps folder that could not be read
};

// The files named actors.static (any letter case) at any depth below the maps folder, as paths
// relative to it with "\", in path order without regard to letter case. Each folder is entered once,
// and no link to a folder; a folder below that cannot be listed is told of and counted in
// unreadFolders. False when the maps folder itself cannot be listed.
bool FindMapFiles(const std::string& mapsFolder, std::vector<std::string>& mapFiles, int& unreadFolders);

// "N maps checked, M with missing objects, K names missing, F not map files", and ", U could not be
// read" when U is not 0
std::string AllMapsSummary(const AllMapsCount& count);

// Checks every map file below the maps folder against static.ini in the catalogue folder and writes
// Missing_objects_all_maps.txt. A maps folder that cannot be listed fails without a word: the
// caller knows where it looked. A folder or map below it that cannot be read is named ("Maps
// failure") and fails the check; the others are still checked and reported.
// The catalogue's names are held a window at a time, the maps read again for every window.
CommandResult CheckAllMaps(const std::string& catalogueFolder, const std::string& mapsFolder,
                           AllMapsCount& count, NameWindow window = NameWindow());

// The same after the catalogue opened, over its passes. The first window of names may have been
// read ahead, with other checks, in place of the first pass; readAheadEnded when the catalogue ended
// within it.
CommandResult CheckAllMapsOver(const CataloguePass& openPass, const std::string& mapsFolder, AllMapsCount& count,
                               NameWindow window = NameWindow(), const HeldNames* readAhead = nullptr,
                               bool readAheadEnded = true);
