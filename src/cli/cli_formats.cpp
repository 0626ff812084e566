#include "cli/cli_formats.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

const char* const ToolName = "verrant-cli";

json OrNull(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }
json OrNull(long long number) { return number == 0 ? json(nullptr) : json(number); }

// nlohmann/json's own layout, set in by the depth of the place it stands in.
std::string Dumped(const json& value, int depth) {
    std::string text = value.dump(2), indented;
    const std::string margin(2 * static_cast<std::size_t>(depth), ' ');
    for (char c : text) {
        indented += c;
        if (c == '\n') indented += margin;
    }
    return indented;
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

}  // namespace

std::string IdentityOf(const std::string& command, const FindingRecord& finding) {
    std::string identity;
    for (const std::string* part : {&command, &finding.kind, &finding.section, &finding.field, &finding.mesh,
                                    &finding.map, &finding.text})
        identity.append(*part).push_back('\x1f');
    return identity;
}

std::string FindingJson(const FindingRecord& finding, int depth) {
    json out = {{"kind", finding.kind},
                {"message", finding.message},
                {"line", OrNull(finding.line)},
                {"section", OrNull(finding.section)}};
    if (finding.otherLine != 0) out["otherLine"] = finding.otherLine;
    if (!finding.field.empty()) out["field"] = finding.field;
    if (!finding.mesh.empty()) out["mesh"] = finding.mesh;
    if (!finding.map.empty()) out["map"] = finding.map;
    if (!finding.text.empty()) out["text"] = finding.text;
    return Dumped(out, depth);
}

std::string SarifResult(const FindingRecord& finding, const std::string& ruleId, std::size_t ruleIndex,
                        const char* level, const SarifPlaces& places, int depth) {
    json location;
    if (finding.line != 0) {
        location = {{"artifactLocation", {{"uri", FileUri(places.catalogue)}}},
                    {"region", {{"startLine", finding.line}}}};
    } else {
        std::string map = IsAbsolute(finding.map) ? finding.map : places.mapsFolder + finding.map;
        location = {{"artifactLocation", {{"uri", FileUri(map)}}}};
    }
    json result = {{"ruleId", ruleId},
                   {"ruleIndex", ruleIndex},
                   {"level", level},
                   {"message", {{"text", finding.message}}},
                   {"locations", json::array({{{"physicalLocation", location}}})}};
    if (finding.otherLine != 0)
        result["relatedLocations"] =
            json::array({{{"id", 1},
                          {"message", {{"text", "the next header of " + finding.section}}},
                          {"physicalLocation",
                           {{"artifactLocation", {{"uri", FileUri(places.catalogue)}}},
                            {"region", {{"startLine", finding.otherLine}}}}}}});
    return Dumped(result, depth);
}

std::string RuleIdOf(const std::string& command) {
    std::string id = command;
    if (std::size_t option = id.find(" --"); option != std::string::npos) id.replace(option, 3, "-");
    return id;
}

std::string JsonText(const std::string& text) { return json(text).dump(); }
std::string JsonTextOrNull(const std::string& text) { return OrNull(text).dump(); }

namespace {

// The bytes of an open file one at a time, read a block at a time, as the JSON reader takes them.
struct FileBlocks {
    Handle file = 0;
    std::vector<char> block = std::vector<char>(1 << 16);
    std::size_t at = 0, size = 0;
    bool More() {
        if (at < size) return true;
        at = 0;
        size = ReadBytes(file, block.data(), block.size());
        return size > 0;
    }
};

class FileByte {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    FileByte() = default;  // the end
    explicit FileByte(FileBlocks& blocks) : blocks_(&blocks) {}
    const char& operator*() const { return blocks_->block[blocks_->at]; }
    FileByte& operator++() {
        ++blocks_->at;
        return *this;
    }
    FileByte operator++(int) {
        FileByte before = *this;
        ++*this;
        return before;
    }
    bool operator==(const FileByte& other) const { return Ended() == other.Ended(); }

   private:
    bool Ended() const { return blocks_ == nullptr || !blocks_->More(); }
    FileBlocks* blocks_ = nullptr;
};

// Walks a document of verrant-cli --format json as the reader meets its parts, counting the
// identities of its findings as they come and noting the first thing that makes it no such document.
// Values outside the parts that count are passed over at any depth.
class BaselineWalk : public nlohmann::json_sax<json> {
   public:
    explicit BaselineWalk(Baseline& identities) : identities_(identities) {}

    bool null() override { return Arrive(Kind::Other); }
    bool boolean(bool) override { return Arrive(Kind::Other); }
    bool number_integer(number_integer_t) override { return Arrive(Kind::Other); }
    bool number_unsigned(number_unsigned_t) override { return Arrive(Kind::Other); }
    bool number_float(number_float_t, const string_t&) override { return Arrive(Kind::Other); }
    bool binary(binary_t&) override { return Arrive(Kind::Other); }
    bool string(string_t& text) override { return Arrive(Kind::String, &text); }
    bool start_object(std::size_t) override { return Enter(Kind::Object); }
    bool start_array(std::size_t) override { return Enter(Kind::Array); }
    bool key(string_t& key) override {
        frames_.back().key = key;
        return true;
    }
    bool end_object() override { return Leave(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    // Why the document is none of verrant-cli's; "" when it is one.
    std::string Error() const {
        if (!documentIsObject_ || toolName_ != ToolName || !checksIsArray_)
            return "not a document of verrant-cli --format json";
        return firstCheckError_;
    }

   private:
    enum class Kind { Object, Array, String, Other };
    enum class Role { Document, Tool, Checks, Check, Findings, Finding, Passed };
    struct Frame {
        Role role;
        std::string key;  // of the value being read, in an object
    };

    bool Arrive(Kind kind, const std::string* text = nullptr) {
        RoleOf(kind, text);
        return true;
    }

    bool Enter(Kind kind) {
        frames_.push_back({RoleOf(kind, nullptr), ""});
        return true;
    }

    // What a value that begins in the current frame is to the document.
    Role RoleOf(Kind kind, const std::string* text) {
        if (frames_.empty()) {
            documentIsObject_ = kind == Kind::Object;
            return Role::Document;
        }
        const std::string& key = frames_.back().key;
        switch (frames_.back().role) {
            case Role::Document:
                if (key == "tool") {
                    toolName_.clear();
                    return kind == Kind::Object ? Role::Tool : Role::Passed;
                }
                if (key == "checks") {
                    checksIsArray_ = kind == Kind::Array;
                    return checksIsArray_ ? Role::Checks : Role::Passed;
                }
                break;
            case Role::Tool:
                if (key == "name") toolName_ = text ? *text : "";
                break;
            case Role::Checks:
                command_.reset();
                findingsIsArray_ = false;
                findingError_.clear();
                waiting_.clear();
                if (kind == Kind::Object) return Role::Check;
                NoteCheckError(NoCommand);
                break;
            case Role::Check:
                if (key == "command") command_ = text ? std::optional<std::string>(*text) : std::nullopt;
                if (key == "findings") {
                    findingsIsArray_ = kind == Kind::Array;
                    return findingsIsArray_ ? Role::Findings : Role::Passed;
                }
                break;
            case Role::Findings:
                finding_ = FindingRecord();
                hasKind_ = false;
                if (kind == Kind::Object) return Role::Finding;
                NoteFindingError();
                break;
            case Role::Finding:
                if (key == "kind") hasKind_ = true;
                if (text) TakeField(key, *text);
                break;
            case Role::Passed:
                break;
        }
        return Role::Passed;
    }

    void TakeField(const std::string& key, const std::string& text) {
        for (auto [name, field] : {std::pair{"kind", &FindingRecord::kind},
                                   {"section", &FindingRecord::section},
                                   {"field", &FindingRecord::field},
                                   {"mesh", &FindingRecord::mesh},
                                   {"map", &FindingRecord::map},
                                   {"text", &FindingRecord::text}})
            if (key == name) finding_.*field = text;
    }

    // A finding counts once its check's command is known; until then its identity waits without it.
    bool Leave() {
        const Role role = frames_.back().role;
        frames_.pop_back();
        if (role == Role::Finding) {
            if (!hasKind_) NoteFindingError();
            if (command_)
                ++identities_[IdentityOf(*command_, finding_)];
            else
                waiting_.push_back(IdentityOf("", finding_));
        } else if (role == Role::Check) {
            if (!command_ || !findingsIsArray_) NoteCheckError(NoCommand);
            if (!findingError_.empty()) NoteCheckError(findingError_);
            for (const std::string& identity : waiting_)
                if (command_) ++identities_[*command_ + identity];
        }
        return true;
    }

    void NoteFindingError() {
        if (findingError_.empty()) findingError_ = "a finding without a kind";
    }
    void NoteCheckError(const std::string& error) {
        if (firstCheckError_.empty()) firstCheckError_ = error;
    }

    static constexpr const char* NoCommand = "a check without a command or findings";
    Baseline& identities_;
    std::vector<Frame> frames_;
    bool documentIsObject_ = false, checksIsArray_ = false;
    std::string toolName_, firstCheckError_;
    // The check being read, and the finding.
    std::optional<std::string> command_;
    bool findingsIsArray_ = false;
    std::string findingError_;
    std::vector<std::string> waiting_;
    FindingRecord finding_;
    bool hasKind_ = false;
};

}  // namespace

bool ReadBaseline(Handle file, Baseline& identities, std::string& error) {
    identities.clear();
    FileBlocks blocks{file};
    BaselineWalk walk(identities);
    if (!json::sax_parse(FileByte(blocks), FileByte(), &walk)) {
        identities.clear();
        error = "not JSON";
        return false;
    }
    error = walk.Error();
    if (error.empty()) return true;
    identities.clear();
    return false;
}
