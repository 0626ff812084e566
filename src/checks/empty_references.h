// ".. empty references": "Mesh", "MeshLive" and "MeshDead" lines that hold the key alone.
#pragma once

#include "app/command_result.h"
#include "app/reports.h"

#include "catalogue/catalogue_reader.h"

#include <functional>
#include <string>
#include <string_view>

struct EmptyReference {
    int objectNumber = -1;         // -1 before the first building header
    std::string_view sectionName;  // end cut of that header; "" before the first
    std::string_view key;
    long long line = 0;            // the key's physical line
};

// Gives every mesh key that stands alone on its line to the sink, in file order; the views hold
// while the sink has them.
LineConsumer EmptyReferenceLines(std::function<void(const EmptyReference&)> sink);
// The finding's lines as the progress list shows them, one at a time, so that a long section name
// is not copied: a ruler, the object, the section, the key.
void ForEachEmptyReferenceLine(const EmptyReference& reference, const std::function<void(std::string_view)>& sink);

// The check as one consumer of a read of static.ini that other checks may share. Begin creates the
// report without a word; Finish tells of a report that could not be made, after the check's read.
struct EmptyReferencesRun {
    ReportFile report;
    bool made = false;
    int findings = 0;
};
void BeginEmptyReferences(EmptyReferencesRun& run);
LineConsumer EmptyReferenceReportLines(EmptyReferencesRun& run);
// whole: the lines given were the whole catalogue; findings is the number of empty keys.
CommandResult FinishEmptyReferences(EmptyReferencesRun& run, bool whole, int& findings);

// The check on static.ini in the folder; findings is the number of empty keys. The report is written
// even when nothing is found; Findings when something was.
CommandResult FindEmptyReferences(const std::string& catalogueFolder, int& findings);
