// Findings as data: what a check found, beside the report line that says it, for verrant-cli's
// JSON and SARIF output. The desktop program sets no sink, and a check builds no finding then.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The views hold while the sink has the finding; "" and 0 stand for none.
struct Finding {
    std::string_view kind = {};     // doubled-object, irregular-entry, empty-reference, missing-mesh,
                                    // shared-live-dead-mesh, missing-object, not-a-map
    std::string_view message = {};  // the report line the finding stands for
    long long line = 0;             // physical line of static.ini: the object's header or the offending line
    std::string_view section = {};  // the object's section name
    long long otherLine = 0;        // the next header of the same section name (doubled objects)
    std::string_view field = {};    // Mesh, MeshLive or MeshDead
    std::string_view mesh = {};     // the mesh path as the check keeps it
    std::string_view map = {};      // the map file: relative to the maps folder as the report names it,
                                    // else in full
    std::string_view text = {};     // the offending line itself (irregular entries)
};

struct FindingsSink {
    std::function<void(const Finding&)> finding;
    std::function<void(const std::string& fileName)> reportWritten;  // a report put in place
};
// Set by verrant-cli when it writes findings as data; empty otherwise.
extern FindingsSink Findings;

inline bool FindingsWanted() { return static_cast<bool>(Findings.finding); }
inline void NoteFinding(const Finding& finding) {
    if (Findings.finding) Findings.finding(finding);
}
