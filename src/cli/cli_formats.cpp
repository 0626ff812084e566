#include "cli/cli_formats.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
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

// The path's bytes as a URI's path: "/" separators, and every byte outside the unreserved characters
// percent-encoded, so that a name in any code page stays the name on the disk.
std::string UriPath(std::string_view path) {
    std::string uri;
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

// A path as Windows matches names: "/" between its parts, in any letter case.
std::string AsWindowsMatches(std::string path) {
    for (char& c : path) c = c == '\\' ? '/' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return path;
}

// Where a file is: relative to the tree's root when it lies in it, else by its absolute URI.
json ArtifactLocation(const std::string& programPath, const SarifPlaces& places) {
    if (!places.root.empty() && programPath.starts_with(places.root))
        return {{"uri", UriPath(programPath.substr(places.root.size()))}, {"uriBaseId", SarifRootId}};
    return {{"uri", FileUri(programPath)}};
}

}  // namespace

std::string IdentityOf(const std::string& command, const FindingRecord& finding) {
    std::string identity;
    for (const std::string& part :
         {command, finding.kind, finding.section, finding.field, AsWindowsMatches(finding.mesh),
          AsWindowsMatches(finding.map), finding.text})
        identity.append(part).push_back('\x1f');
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

bool IsAbsolute(std::string_view path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

std::string FileUri(const std::string& programPath) {
    const std::string path = SystemPathOf(programPath);
    return std::string(IsAbsolute(path) && path[0] != '/' ? "file:///" : "file://") + UriPath(path);
}

std::string SarifResult(const FindingRecord& finding, std::string_view mapPath, const std::string& ruleId,
                        std::size_t ruleIndex, const char* level, const std::string& fingerprint,
                        const SarifPlaces& places, int depth) {
    json location;
    if (finding.line != 0) {
        location = {{"artifactLocation", ArtifactLocation(places.catalogue, places)},
                    {"region", {{"startLine", finding.line}}}};
    } else {
        const std::string map =
            IsAbsolute(mapPath) ? std::string(mapPath) : places.mapsFolder + std::string(mapPath);
        location = {{"artifactLocation", ArtifactLocation(map, places)}};
    }
    json result = {{"ruleId", ruleId},
                   {"ruleIndex", ruleIndex},
                   {"level", level},
                   {"message", {{"text", finding.message}}},
                   {"locations", json::array({{{"physicalLocation", location}}})},
                   {"partialFingerprints", {{"verrantFinding/v1", fingerprint}}}};
    if (finding.otherLine != 0)
        result["relatedLocations"] =
            json::array({{{"id", 1},
                          {"message", {{"text", "the next header of " + finding.section}}},
                          {"physicalLocation",
                           {{"artifactLocation", ArtifactLocation(places.catalogue, places)},
                            {"region", {{"startLine", finding.otherLine}}}}}}});
    return Dumped(result, depth);
}

std::string RuleNameOf(const std::string& command) {
    std::string name;
    bool wordStarts = true;
    for (char c : command) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStarts = true;
            continue;
        }
        name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = false;
    }
    return name;
}

// FNV-1a, 64 bits: the same identity gives the same digits on every system and in every run.
std::string Fingerprint(const std::string& identity) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : identity) hash = (hash ^ byte) * 0x100000001B3ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string RuleIdOf(const std::string& command) {
    std::string id = command;
    if (std::size_t option = id.find(" --"); option != std::string::npos) id.replace(option, 3, "-");
    return id;
}

std::string JsonText(const std::string& text) { return json(text).dump(); }
std::string JsonTextOrNull(const std::string& text) { return OrNull(text).dump(); }

namespace {

const char* const NotSuchDocument = "not a document of verrant-cli --format json";

// The text of an open file as UTF-8, read a block at a time: UTF-8 as it is (a byte-order mark is the
// JSON reader's to pass over), UTF-16 of either byte order with its byte-order mark turned into UTF-8,
// as a Windows shell writes what is sent to a file. A NUL, which the JSON reader would take for the end
// of the text, or a UTF-16 text that is not one, is noted and ends the text. So is a long stretch
// without a string or a number, which no document of verrant-cli has: the JSON reader keeps such a
// stretch whole in memory.
struct FileBlocks {
    enum class Encoding { Utf8, Utf16LittleEnd, Utf16BigEnd };
    Handle file = 0;
    std::vector<char> raw = std::vector<char>(1 << 16);
    std::size_t rawAt = 0, rawSize = 0;
    std::string block;  // UTF-8
    std::size_t at = 0;
    bool begun = false, spoilt = false;
    Encoding encoding = Encoding::Utf8;

    bool More() {
        if (at < block.size()) return true;
        if (spoilt) return false;
        block.clear();
        at = 0;
        if (!begun) Begin();
        if (encoding == Encoding::Utf8) {
            if (rawAt == rawSize && !Fill()) return false;
            block.assign(raw.data() + rawAt, rawSize - rawAt);
            rawAt = rawSize;
        } else {
            Transcode();
        }
        if (block.find('\0') != std::string::npos) {
            spoilt = true;
            block.resize(block.find('\0'));
        }
        CutLooseStretch();
        return !block.empty();
    }

    static constexpr std::size_t LongestLooseStretch = 1 << 20;
    bool loose = false;  // a stretch longer than that was met

   private:
    // Notes where strings begin and end, and ends the text within a stretch of bytes outside strings
    // that holds no digit.
    void CutLooseStretch() {
        for (std::size_t i = 0; i < block.size(); ++i) {
            const char c = block[i];
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false, stretch = 0;
            } else if (c == '"') {
                inString = true;
            } else if ((c >= '0' && c <= '9') || c == '-') {
                stretch = 0;
            } else if (++stretch > LongestLooseStretch) {
                spoilt = loose = true;
                block.resize(i);
                return;
            }
        }
    }
    bool inString = false, escaped = false;
    std::size_t stretch = 0;

    bool Fill() {
        // What is left of the last read (half a UTF-16 unit) goes before the next one.
        const std::size_t kept = rawSize - rawAt;
        std::copy(raw.begin() + static_cast<std::ptrdiff_t>(rawAt),
                  raw.begin() + static_cast<std::ptrdiff_t>(rawSize), raw.begin());
        rawAt = 0;
        rawSize = kept + ReadBytes(file, raw.data() + kept, raw.size() - kept);
        return rawSize > kept;
    }
    void Begin() {
        begun = true;
        Fill();
        const auto starts = [this](unsigned char a, unsigned char b) {
            return rawSize >= 2 && static_cast<unsigned char>(raw[0]) == a &&
                   static_cast<unsigned char>(raw[1]) == b;
        };
        if (starts(0xFF, 0xFE)) encoding = Encoding::Utf16LittleEnd;
        if (starts(0xFE, 0xFF)) encoding = Encoding::Utf16BigEnd;
        if (encoding != Encoding::Utf8) rawAt = 2;
    }
    bool Unit(char32_t& unit) {
        if (rawSize - rawAt < 2 && !Fill()) return false;
        if (rawSize - rawAt < 2) return spoilt = true, false;  // an odd byte at the end
        const auto first = static_cast<unsigned char>(raw[rawAt]),
                   second = static_cast<unsigned char>(raw[rawAt + 1]);
        unit = encoding == Encoding::Utf16LittleEnd ? first | second << 8 : second | first << 8;
        rawAt += 2;
        return true;
    }
    void Transcode() {
        char32_t unit = 0, low = 0;
        while (block.size() < raw.size() && Unit(unit)) {
            if (unit >= 0xDC00 && unit < 0xE000) return void(spoilt = true);
            if (unit >= 0xD800 && unit < 0xDC00) {
                if (!Unit(low) || low < 0xDC00 || low >= 0xE000) return void(spoilt = true);
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            if (unit < 0x80) {
                block += static_cast<char>(unit);
            } else if (unit < 0x800) {
                block += static_cast<char>(0xC0 | unit >> 6);
                block += static_cast<char>(0x80 | (unit & 0x3F));
            } else if (unit < 0x10000) {
                block += static_cast<char>(0xE0 | unit >> 12);
                block += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
                block += static_cast<char>(0x80 | (unit & 0x3F));
            } else {
                block += static_cast<char>(0xF0 | unit >> 18);
                block += static_cast<char>(0x80 | (unit >> 12 & 0x3F));
                block += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
                block += static_cast<char>(0x80 | (unit & 0x3F));
            }
        }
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
    const char& operator*() const { return blocks_->block[blocks_->at]; }  // after a look at the end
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

    bool null() override { return Arrive(Kind::Null); }
    bool boolean(bool) override { return Arrive(Kind::Other); }
    bool number_integer(number_integer_t) override { return Arrive(Kind::Number); }
    bool number_unsigned(number_unsigned_t) override { return Arrive(Kind::Number); }
    bool number_float(number_float_t, const string_t&) override { return Arrive(Kind::Number); }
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
        if (!documentIsObject_ || toolName_ != ToolName || !checksIsArray_ || wrongType_)
            return NotSuchDocument;
        return firstCheckError_;
    }

   private:
    enum class Kind { Object, Array, String, Number, Null, Other };
    // What the value of a key must be, where it holds one; a key not known may hold anything.
    struct Field {
        const char* key;
        bool text, number, null;
    };
    static bool Fits(std::initializer_list<Field> fields, const std::string& key, Kind kind) {
        for (const Field& field : fields)
            if (key == field.key)
                return (field.text && kind == Kind::String) || (field.number && kind == Kind::Number) ||
                       (field.null && kind == Kind::Null);
        return true;
    }
    enum class Role { Document, Tool, Checks, Check, Findings, Finding, Passed };
    struct Frame {
        Role role;
        std::string key;  // of the value being read, in an object
    };

    bool Arrive(Kind kind, const std::string* text = nullptr) {
        RoleOf(kind, text);
        return true;
    }

    // Inside a value passed over only the depth is counted, so that no nesting costs memory.
    bool Enter(Kind kind) {
        if (!frames_.empty() && frames_.back().role == Role::Passed)
            ++passedDepth_;
        else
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
                wrongType_ =
                    wrongType_ ||
                    !Fits({{"catalogue", true, false, true}, {"codePage", false, true, false}}, key, kind);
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
                wrongType_ = wrongType_ || !Fits({{"version", true, false, false}}, key, kind);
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
                if (!Fits({{"status", true, false, false},
                           {"reason", true, false, true},
                           {"report", true, false, true},
                           {"baselined", false, true, false}},
                          key, kind))
                    NoteCheckError("\"" + key + "\" of the wrong type");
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
                if (!Fits({{"kind", true, false, false},
                           {"message", true, false, false},
                           {"line", false, true, true},
                           {"section", true, false, true},
                           {"otherLine", false, true, false},
                           {"field", true, false, false},
                           {"mesh", true, false, false},
                           {"map", true, false, false},
                           {"text", true, false, false}},
                          key, kind) &&
                    findingError_.empty())
                    findingError_ = "\"" + key + "\" of the wrong type";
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
        if (passedDepth_ > 0) return --passedDepth_, true;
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
    std::size_t passedDepth_ = 0;
    bool documentIsObject_ = false, checksIsArray_ = false, wrongType_ = false;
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
    FileBlocks blocks;
    blocks.file = file;
    BaselineWalk walk(identities);
    if (!json::sax_parse(FileByte(blocks), FileByte(), &walk) || blocks.spoilt || blocks.More()) {
        identities.clear();
        error = blocks.loose ? NotSuchDocument : "not JSON";
        return false;
    }
    error = walk.Error();
    if (error.empty()) return true;
    identities.clear();
    return false;
}
