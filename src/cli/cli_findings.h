// verrant-cli's findings as data: gathered from the checks while they run, check by check, held as
// UTF-8, and thinned by a baseline of an earlier run.
#pragma once

#include "app/command_result.h"
#include "app/findings.h"

#include <map>
#include <string>
#include <vector>

// A finding in UTF-8; "" and 0 stand for none, as in Finding.
struct FindingRecord {
    std::string kind, message, section, field, mesh, map, text;
    long long line = 0, otherLine = 0;
};

struct CheckRecord {
    std::string command;  // as verrant-cli names it, with --all-maps where it picks the check
    std::string status;   // "findings", "clean" or "could not run"
    std::string reason;   // why it could not run
    std::string report;   // the report it wrote, a host path; "" when none
    std::vector<FindingRecord> findings;
    int baselined = 0;    // findings left out as the baseline holds them
};

struct FindingsRun {
    int codePage = 0;
    std::string catalogue;    // host path of static.ini; "" when none was known
    std::string mapsFolder;   // host path, ending in a separator; what relative map paths hang from
    std::string reportFolder;  // program path, ending in "\"
    std::vector<CheckRecord> checks;
    // The findings and written reports of the checks under way, until each check ends: check-all's
    // checks share a read, so one check's findings may come before another has ended.
    std::map<std::string, std::vector<FindingRecord>> pendingByKind;
    std::map<std::string, std::string> reportsWritten;  // host paths, by file name
    std::size_t messagesSeen = 0;  // the message boxes shown before it
    std::string lastReason;         // of the latest check that could not run
    std::string mapsFolderTrouble;  // why the maps folder could not be listed; "" when it could
};

// Points the checks' findings and written reports at the run, from now until the program ends.
void GatherFindings(FindingsRun& run);
// Closes a check under its name, with the findings of its kinds and the report it wrote so far, and
// the reason of the last message box when it could not run.
void EndCheck(FindingsRun& run, const std::string& command, CommandResult result);

// What makes a finding the same in another run: its check, its kind, the object's section name and
// the mesh, map or line text it is about; never its line number.
std::string IdentityOf(const std::string& command, const FindingRecord& finding);
// Leaves out each finding whose identity the baseline holds, once for each time it holds it; a
// check left without findings is clean. The number left out.
int LeaveOutBaselined(FindingsRun& run, std::map<std::string, int> baseline);
// Whether a check could not run, and whether any finding is left.
bool AnyCheckFailed(const FindingsRun& run);
bool AnyFindingLeft(const FindingsRun& run);
