#include "cli/cli_formats.h"

#include "commands/command_table.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>

using json = nlohmann::ordered_json;

namespace {

const char* const ToolName = "verrant-cli";

json OrNull(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }
json OrNull(long long number) { return number == 0 ? json(nullptr) : json(number); }

json FindingJson(const FindingRecord& finding) {
    json out = {{"kind", finding.kind},
                {"message", finding.message},
                {"line", OrNull(finding.line)},
                {"section", OrNull(finding.section)}};
    if (finding.otherLine != 0) out["otherLine"] = finding.otherLine;
    if (!finding.field.empty()) out["field"] = finding.field;
    if (!finding.mesh.empty()) out["mesh"] = finding.mesh;
    if (!finding.map.empty()) out["map"] = finding.map;
    if (!finding.text.empty()) out["text"] = finding.text;
    return out;
}

FindingRecord RecordOf(const json& finding) {
    auto text = [&finding](const char* key) {
        auto at = finding.find(key);
        return at != finding.end() && at->is_string() ? at->get<std::string>() : std::string();
    };
    FindingRecord record;
    record.kind = text("kind");
    record.section = text("section");
    record.field = text("field");
    record.mesh = text("mesh");
    record.map = text("map");
    record.text = text("text");
    return record;
}

// A file URI of a host path: "/" separators, a drive letter after "file:///", and every byte
// outside the unreserved characters percent-encoded.
std::string FileUri(const std::string& path) {
    std::string uri = "file://";
    if (path.size() > 1 && path[1] == ':') uri += '/';
    for (unsigned char byte : path) {
        char c = byte == '\\' ? '/' : static_cast<char>(byte);
        if (std::isalnum(byte) || std::string_view("-._~/:").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

bool IsAbsolute(const std::string& path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

// The help of a check: the line verrant-cli --help gives it.
std::string CheckSummary(const std::string& command) {
    const Command* row = CommandWithWords(command);
    return row ? row->summary : command;
}

// A rule id without blanks: "missing-objects --all-maps" is missing-objects-all-maps.
std::string RuleIdOf(const std::string& command) {
    std::string id = command;
    if (std::size_t option = id.find(" --"); option != std::string::npos) id.replace(option, 3, "-");
    return id;
}

// Faults that keep an object or a map from loading are errors; the rest are warnings.
const char* LevelOf(const std::string& kind) {
    return kind == "doubled-object" || kind == "missing-mesh" || kind == "missing-object" ? "error" : "warning";
}

}  // namespace

std::string FindingsJson(const FindingsRun& run, const char* version) {
    json checks = json::array();
    for (const CheckRecord& check : run.checks) {
        json findings = json::array();
        for (const FindingRecord& finding : check.findings) findings.push_back(FindingJson(finding));
        checks.push_back({{"command", check.command},
                          {"status", check.status},
                          {"reason", OrNull(check.reason)},
                          {"report", OrNull(check.report)},
                          {"baselined", check.baselined},
                          {"findings", std::move(findings)}});
    }
    json document = {{"tool", {{"name", ToolName}, {"version", version}}},
                     {"catalogue", OrNull(run.catalogue)},
                     {"codePage", run.codePage},
                     {"checks", std::move(checks)}};
    return document.dump(2) + "\n";
}

std::string FindingsSarif(const FindingsRun& run, const char* version) {
    json rules = json::array(), results = json::array(), notifications = json::array();
    for (std::size_t index = 0; index < run.checks.size(); ++index) {
        const CheckRecord& check = run.checks[index];
        const std::string summary = CheckSummary(check.command);
        rules.push_back({{"id", RuleIdOf(check.command)},
                         {"name", check.command},
                         {"shortDescription", {{"text", summary}}},
                         {"help", {{"text", "verrant-cli " + check.command + ": " + summary}}}});
        if (check.status == "could not run")
            notifications.push_back({{"level", "error"},
                                     {"message", {{"text", check.command + " could not run: " + check.reason}}}});
        for (const FindingRecord& finding : check.findings) {
            json location;
            if (finding.line != 0) {
                location = {{"artifactLocation", {{"uri", FileUri(run.catalogue)}}},
                            {"region", {{"startLine", finding.line}}}};
            } else {
                std::string map = IsAbsolute(finding.map) ? finding.map : run.mapsFolder + finding.map;
                location = {{"artifactLocation", {{"uri", FileUri(map)}}}};
            }
            json result = {{"ruleId", RuleIdOf(check.command)},
                           {"ruleIndex", index},
                           {"level", LevelOf(finding.kind)},
                           {"message", {{"text", finding.message}}},
                           {"locations", json::array({{{"physicalLocation", location}}})}};
            if (finding.otherLine != 0)
                result["relatedLocations"] = json::array(
                    {{{"id", 1},
                      {"message", {{"text", "the next header of " + finding.section}}},
                      {"physicalLocation",
                       {{"artifactLocation", {{"uri", FileUri(run.catalogue)}}},
                        {"region", {{"startLine", finding.otherLine}}}}}}});
            results.push_back(std::move(result));
        }
    }
    json invocation = {{"executionSuccessful", notifications.empty()}};
    if (!notifications.empty()) invocation["toolExecutionNotifications"] = std::move(notifications);
    json driver = {{"name", ToolName}, {"version", version}, {"rules", std::move(rules)}};
    json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                {"version", "2.1.0"},
                {"runs", json::array({{{"tool", {{"driver", std::move(driver)}}},
                                       {"invocations", json::array({std::move(invocation)})},
                                       {"results", std::move(results)}}})}};
    return log.dump(2) + "\n";
}

bool ReadBaseline(const std::string& text, std::map<std::string, int>& identities, std::string& error) try {
    identities.clear();
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "not JSON";
        return false;
    }
    const json* checks = document.is_object() ? &document["checks"] : nullptr;
    if (!checks || document.value(json::json_pointer("/tool/name"), "") != ToolName || !checks->is_array()) {
        error = "not a document of verrant-cli --format json";
        return false;
    }
    for (const json& check : *checks) {
        if (!check.is_object() || !check.contains("command") || !check["command"].is_string() ||
            !check.contains("findings") || !check["findings"].is_array()) {
            error = "a check without a command or findings";
            return false;
        }
        for (const json& finding : check["findings"]) {
            if (!finding.is_object() || !finding.contains("kind")) {
                error = "a finding without a kind";
                return false;
            }
            ++identities[IdentityOf(check["command"].get<std::string>(), RecordOf(finding))];
        }
    }
    return true;
} catch (const json::exception&) {
    error = "not a document of verrant-cli --format json";  // a field of the wrong type
    return false;
}
