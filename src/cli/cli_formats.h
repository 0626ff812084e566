// verrant-cli's findings as data: a finding in UTF-8, its identity across runs, its JSON object and
// SARIF result, and a baseline read back from an earlier JSON document.
#pragma once

#include "platform/platform.h"

#include <string>
#include <string_view>
#include <unordered_map>

// A finding in UTF-8; "" and 0 stand for none, as in Finding.
struct FindingRecord {
    std::string kind, message, section, field, mesh, map, text;
    long long line = 0, otherLine = 0;
};

// What makes a finding the same in another run, on this system or the other: its check, its kind, the
// object's section name and the mesh, map or line text it is about, never its line number; a mesh or
// map as Windows matches it, in any letter case and with "/" or "\\".
std::string IdentityOf(const std::string& command, const FindingRecord& finding);

// A value as nlohmann/json writes it with an indent of 2, each line after the first set in by the depth.
std::string FindingJson(const FindingRecord& finding, int depth);

// Where a SARIF log's locations point, as program paths spelt as the disk lists them: static.ini, the
// maps folder, and the tree's root when --tree named one (ending in "\\"; "" for none), to which the
// locations are relative then.
struct SarifPlaces {
    std::string catalogue, mapsFolder, root;
};
// The base of relative locations, and the URI it stands for (a folder's: with a final "/").
const char* const SarifRootId = "TREEROOT";
std::string FileUri(const std::string& programPath);
// A path from the root of its system or drive, in either system's form.
bool IsAbsolute(std::string_view path);
// A result at its map (relative to the maps folder, or a full program path) or at its line of
// static.ini; its fingerprint does not change when lines move.
std::string SarifResult(const FindingRecord& finding, std::string_view mapPath, const std::string& ruleId,
                        std::size_t ruleIndex, const char* level, const std::string& fingerprint,
                        const SarifPlaces& places, int depth);
// A rule id without blanks: "missing-objects --all-maps" is missing-objects-all-maps; and its name:
// MissingObjectsAllMaps.
std::string RuleIdOf(const std::string& command);
std::string RuleNameOf(const std::string& command);
// A finding's identity in a few hex digits.
std::string Fingerprint(const std::string& identity);
// A JSON string or null, and a value with its key, as the documents write them.
std::string JsonText(const std::string& text);
std::string JsonTextOrNull(const std::string& text);

// The identities of the findings of a document of verrant-cli --format json, each with how often it
// holds them.
using Baseline = std::unordered_map<std::string, int>;
// Reads such a document from the open file a block at a time, holding no more than its identities;
// false, with the reason, when the text is not such a document.
bool ReadBaseline(Handle file, Baseline& identities, std::string& error);
