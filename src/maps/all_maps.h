// Every map of a tree at once: each actors.static under the maps folder tested and checked as a
// picked map is, with one report for all of them.
#pragma once

#include "app/check.h"
#include "catalogue/name_table.h"

#include <optional>
#include <string>
#include <vector>

struct AllMapsCount {
    int maps = 0;             // files that passed the map test
    int mapsWithMissing = 0;  // maps placing at least one name the catalogue lacks
    int namesMissing = 0;     // those names, each once per map
    int notMaps = 0;          // files named actors.static that failed the map test
    int unread = 0;           // folders and maps below the maps folder that could not be read
};

// "N maps checked, M with missing objects, K names missing, F not map files", and ", U could not be
// read" when U is not 0
std::string AllMapsSummary(const AllMapsCount& count);

// What a maps folder that cannot be listed is, as verrant-cli tells it before a run: the desktop
// program has no check of every map, and the check itself says nothing of it.
Message MapsFolderNotListed(const std::string& mapsFolder, const FileFailure& behind);

// The check of every file named actors.static (any letter case) at any depth below the maps folder,
// in path order without regard to letter case, against static.ini: a finding per name a map places
// that the catalogue lacks, each once per map, and one per file that is no map. Links to folders
// are followed; each folder is entered once, by the path first reached. A folder or map below the
// maps folder that cannot be read, or a link that leads nowhere, is named ("Maps failure") and fails
// the check; the others are still checked and reported. The catalogue's names are held a window
// at a time (the first from the run's read), the maps read again for every window.
class AllMaps : public Check {
   public:
    explicit AllMaps(CheckRun& run) : run_(run), names_(std::in_place, run.window) {}
    bool TakeLine(LineReader& reader, std::string_view physical, std::string_view line) override;
    CheckEnd Finish(bool whole) override;

   private:
    CheckRun& run_;
    std::optional<HeldNames> names_;  // the first window's, let go before the next comes in
    bool ended_ = true;               // the catalogue ended within the first window
};
