// verrant-cli's findings as data: a finding in UTF-8, its identity across runs, its JSON object and
// SARIF result, and a baseline read back from an earlier JSON document.
#pragma once

#include "platform/platform.h"

#include <string>
#include <unordered_map>

// A finding in UTF-8; "" and 0 stand for none, as in Finding.
struct FindingRecord {
    std::string kind, message, section, field, mesh, map, text;
    long long line = 0, otherLine = 0;
};

// What makes a finding the same in another run: its check, its kind, the object's section name and
// the mesh, map or line text it is about; never its line number.
std::string IdentityOf(const std::string& command, const FindingRecord& finding);

// A value as nlohmann/json writes it with an indent of 2, each line after the first set in by the depth.
std::string FindingJson(const FindingRecord& finding, int depth);

// Where a SARIF log's locations point: static.ini and the maps folder, as UTF-8 paths of this system.
struct SarifPlaces {
    std::string catalogue, mapsFolder;
};
std::string SarifResult(const FindingRecord& finding, const std::string& ruleId, std::size_t ruleIndex,
                        const char* level, const SarifPlaces& places, int depth);
// A rule id without blanks: "missing-objects --all-maps" is missing-objects-all-maps.
std::string RuleIdOf(const std::string& command);
// A JSON string or null, and a value with its key, as the documents write them.
std::string JsonText(const std::string& text);
std::string JsonTextOrNull(const std::string& text);

// The identities of the findings of a document of verrant-cli --format json, each with how often it
// holds them.
using Baseline = std::unordered_map<std::string, int>;
// Reads such a document from the open file a block at a time, holding no more than its identities;
// false, with the reason, when the text is not such a document.
bool ReadBaseline(Handle file, Baseline& identities, std::string& error);
