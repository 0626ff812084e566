/*
 * Writes the findings of a run's checks as one JSON document or one SARIF log, in UTF-8. Begin
 * hands each check a CheckSink, whose Found turns a finding into a record, drops it while the
 * baseline still counts its identity, and spools the rest to a scratch file. EndCheck then writes
 * the check's JSON entry, or, for SARIF, keeps a rule and appends the check's spool to the shared
 * results_ spool. Finish writes the rest, and must come once, after every check has ended. Each
 * skeleton is dumped by nlohmann/json with an empty array, cut at that array by CutAt, and the
 * spooled items are written between the two halves.
 */
#include "cli/cli_findings.h"

#include "cli/cli_folders.h"
#include "cli/code_page.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using json = nlohmann::ordered_json;

namespace {

const char* const ToolName = "verrant-cli";
// Where the tool is told of: the project's address, which code scanning shows beside its alerts.
const char* const InformationUri = "https://example.org/verrant";
// Where the items of the documents' arrays of findings stand: four levels down, two blanks a level.
const int ItemDepth = 4;
// Eight blanks go before an item's first line; Dumped sets its later lines in by the same depth.
const std::string ItemMargin(2 * ItemDepth, ' ');

// Any status that is neither findings nor clean takes the last word.
const char* StatusWord(CheckStatus status) {
    switch (status) {
        case CheckStatus::Findings:
            return "findings";
        case CheckStatus::Clean:
            return "clean";
        case CheckStatus::CouldNotRun:
            break;
    }
    return "could not run";
}

// A document as nlohmann/json lays it out, cut where the array of the key begins: what stands before
// it, and after it.
std::pair<std::string, std::string> CutAt(const std::string& text, const std::string& key) {
    // With key "checks" the marker is 12 bytes long, so `at` is its start plus 10, the "[": the
    // first half ends before the "[", the second starts after the "]". The caller writes the
    // brackets itself. Each key cut here is the last member of the dumped text, so rfind meets its
    // own array.
    const std::string marker = "\"" + key + "\": []";
    const std::size_t at = text.rfind(marker) + marker.size() - 2;
    return {text.substr(0, at), text.substr(at + 2)};
}

}  // namespace

// Items written to a scratch file as they come, with ",\n" between them, and read back once.
class FindingsDocument::Spool {
   public:
    ~Spool() { CloseFile(file_); }
    void Add(std::string_view item) {
        // The scratch file is opened at the first item; when that fails, items are dropped and
        // failure_ holds why.
        if (file_ == 0 && !Open()) return;
        // Every item but the first is led by ",\n".
        if (items_++ > 0) text_.Write(",\n");
        text_.Write(item);
    }
    // Hands the items to the output, and is empty again.
    void MoveTo(BufferedWriter& out) {
        // An empty spool may have no file, so nothing is flushed or read.
        if (items_ == 0) return;
        // Buffered bytes must reach the file before it is rewound and copied out in 64 KiB blocks;
        // the copy stops at the first failure.
        text_.Flush();
        if (!failure_) failure_ = text_.Failure();
        if (!ReadFromStart(file_)) failure_ = {"read", "a scratch file", "it cannot be read back"};
        char block[1 << 16];
        for (std::size_t got; !failure_ && (got = ReadBytes(file_, block, sizeof block)) > 0;)
            out.Write({block, got});
        if (!failure_) failure_ = FailureOf(file_);
        // Resetting file_ to 0 makes the next Add open a fresh scratch file.
        CloseFile(std::exchange(file_, 0));
        items_ = 0;
    }
    // Appends these items to another spool, with a separator when that one already holds some.
    void MoveTo(Spool& other) {
        if (items_ == 0) return;
        if (other.file_ == 0 && !other.Open()) return;
        if (other.items_ > 0) other.text_.Write(",\n");
        // The count is kept first, because the inner MoveTo sets items_ to 0.
        const std::size_t items = items_;
        MoveTo(other.text_);
        other.items_ += items;
        if (!other.failure_) other.failure_ = failure_;
    }
    std::size_t Items() const { return items_; }
    const FileFailure& Failure() const { return failure_; }

   private:
    bool Open() {
        file_ = CreateScratchFile(&failure_);
        text_ = BufferedWriter(file_);
        return file_ != 0;
    }
    Handle file_ = 0;
    BufferedWriter text_;
    std::size_t items_ = 0;
    FileFailure failure_;
};

// One per ended check, in the SARIF log's rules; a rule that did not run also yields an error
// notification.
struct FindingsDocument::Rule {
    std::string command, summary, reason;
    bool ran = true;
};

// A check's findings in UTF-8, each left out or kept, and how it ended.
class FindingsDocument::CheckSink : public FindingSink {
   public:
    // command_ is declared before ruleId_, so it is already set when RuleIdOf reads it.
    CheckSink(FindingsDocument& document, const Command& row, std::size_t index)
        : document_(document),
          row_(row),
          index_(index),
          command_(CliWords(row)),
          ruleId_(RuleIdOf(command_)) {}

    void Found(const Finding& finding) override {
        const int codePage = document_.places_.codePage;
        // The finding's kind indexes the kinds of the check's row.
        const FindingKind& kind = KindsOf(row_)[static_cast<std::size_t>(finding.kind)];
        FindingRecord record;
        record.kind = kind.name;
        // A message about a map names its path, as the system gives the path's bytes.
        const std::string message = finding.MessageText();
        record.message =
            finding.map.empty() ? DecodeToUtf8(message, codePage) : PathToUtf8(message, codePage);
        record.section = DecodeToUtf8(finding.section, codePage);
        record.field = finding.field;
        record.mesh = DecodeToUtf8(finding.mesh, codePage);
        // One form on both systems, so that a document of one is a baseline on the other.
        std::string map(finding.map);
        std::replace(map.begin(), map.end(), '\\', '/');
        record.map = PathToUtf8(map, codePage);
        record.text = DecodeToUtf8(finding.text, codePage);
        record.line = finding.line;
        record.otherLine = finding.otherLine;
        // Each count held in the baseline cancels one finding of that identity: with a count of 1,
        // the first of two equal findings is left out and the second kept.
        const std::string identity = IdentityOf(command_, record);
        auto held = document_.baseline_.find(identity);
        if (held != document_.baseline_.end() && held->second > 0) {
            --held->second;
            ++baselined;
            return;
        }
        ++kept;
        // With no document format, findings are only counted.
        if (document_.format_ == DocumentFormat::Json) spool.Add(ItemMargin + FindingJson(record, ItemDepth));
        if (document_.format_ == DocumentFormat::Sarif)
            spool.Add(ItemMargin + SarifResult(record, MapAsListed(finding.map), ruleId_, index_,
                                               kind.severity == Severity::Error ? "error" : "warning",
                                               Fingerprint(identity), document_.places_.sarif, ItemDepth));
    }

    void End(CheckOutcome& outcome) override { document_.EndCheck(*this, outcome); }

    // The map as the disk spells it: a full path (the one map of missing-objects) is looked up once; one
    // relative to the maps folder is spelt so already by the walk that found it.
    std::string_view MapAsListed(std::string_view map) {
        if (!IsAbsolute(map)) return map;
        // The last absolute map and its listed spelling are kept, so repeated findings on one map
        // read the disk once.
        if (map != givenMap_) {
            givenMap_ = map;
            listedMap_ = PathAsListed(givenMap_);
        }
        return listedMap_;
    }
    std::string givenMap_, listedMap_;

    FindingsDocument& document_;
    const Command& row_;
    const std::size_t index_;
    const std::string command_, ruleId_;
    Spool spool;
    int kept = 0, baselined = 0;
};

// results_ is used only by a SARIF log.
FindingsDocument::FindingsDocument(DocumentFormat format, DocumentPlaces places, Baseline baseline,
                                   BufferedWriter& out, const char* version)
    : format_(format),
      places_(std::move(places)),
      baseline_(std::move(baseline)),
      out_(out),
      version_(version),
      results_(std::make_unique<Spool>()) {}

FindingsDocument::~FindingsDocument() = default;

std::unique_ptr<FindingSink> FindingsDocument::Begin(const Command& check) {
    // The JSON head is written at the first Begin: everything before the "checks" array, then its
    // "[".
    if (format_ == DocumentFormat::Json && checks_ == 0) {
        json head = {{"tool", {{"name", ToolName}, {"version", version_}}},
                     {"catalogue", places_.catalogue.empty() ? json(nullptr) : json(places_.catalogue)},
                     {"codePage", places_.codePage},
                     {"checks", json::array()}};
        out_.Write(CutAt(head.dump(2), "checks").first + "[\n");
    }
    // The index counts Begins; EndCheck uses it to put a comma before every entry but the first.
    return std::make_unique<CheckSink>(*this, check, checks_++);
}

void FindingsDocument::EndCheck(CheckSink& check, const CheckOutcome& outcome) {
    CheckStatus status = outcome.status;
    // A check whose findings were all left out by the baseline reads as clean.
    if (status == CheckStatus::Findings && check.kept == 0) status = CheckStatus::Clean;
    // A reason is given only when the check could not run; without one from the check, the user is
    // sent to standard error.
    const std::string reason =
        status != CheckStatus::CouldNotRun ? ""
        : outcome.reason ? PathToUtf8(outcome.reason.title + ": " + outcome.reason.text, places_.codePage)
                         : "see standard error";
    leftOut_ += check.baselined;
    anyLeft_ = anyLeft_ || check.kept > 0;
    Spool& findings = check.spool;
    if (!failure_) failure_ = findings.Failure();
    // For SARIF nothing is written yet: the rule and the results wait for Finish.
    if (format_ == DocumentFormat::Sarif) {
        rules_.push_back({check.command_, check.row_.summary, reason, status != CheckStatus::CouldNotRun});
        findings.MoveTo(*results_);
    }
    if (format_ != DocumentFormat::Json) return;
    const std::string report =
        outcome.report.empty()
            ? ""
            : PathToUtf8(SystemPathOf(places_.reportFolder + outcome.report), places_.codePage);
    json entry = {{"command", check.command_},
                  {"status", StatusWord(status)},
                  {"reason", reason.empty() ? json(nullptr) : json(reason)},
                  {"report", report.empty() ? json(nullptr) : json(report)},
                  {"baselined", check.baselined},
                  {"findings", json::array()}};
    // The entry is dumped at depth 0; setIn puts four blanks after each newline, skipping the
    // blanks it inserted, so the entry sits inside the checks array.
    auto [before, after] = CutAt(entry.dump(2), "findings");
    const std::string margin(4, ' ');
    auto setIn = [&margin](std::string text) {
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 1 + margin.size())
            text.insert(at + 1, margin);
        return text;
    };
    out_.Write((check.index_ > 0 ? ",\n" : "") + margin + setIn(before));
    if (findings.Items() == 0) {
        out_.Write("[]");
    } else {
        out_.Write("[\n");
        findings.MoveTo(out_);
        // The closing "]" stands six blanks in, under the "findings" key of the set-in entry.
        out_.Write("\n" + margin + "  ]");
    }
    out_.Write(setIn(after));
    if (!failure_) failure_ = findings.Failure();
}

FileFailure FindingsDocument::Finish() {
    // Closes the checks array and the document object.
    if (format_ == DocumentFormat::Json) out_.Write(checks_ == 0 ? "[]\n}\n" : "\n  ]\n}\n");
    if (format_ != DocumentFormat::Sarif) return failure_;
    json rules = json::array(), notifications = json::array();
    for (const Rule& rule : rules_) {
        rules.push_back({{"id", RuleIdOf(rule.command)},
                         {"name", RuleNameOf(rule.command)},
                         {"shortDescription", {{"text", rule.summary}}},
                         {"help", {{"text", "verrant-cli " + rule.command + ": " + rule.summary}}}});
        // Each check that could not run becomes an error notification naming its reason.
        if (!rule.ran)
            notifications.push_back(
                {{"level", "error"},
                 {"message", {{"text", rule.command + " could not run: " + rule.reason}}}});
    }
    // The run counts as successful only when every check ran.
    json invocation = {{"executionSuccessful", notifications.empty()}};
    if (!notifications.empty()) invocation["toolExecutionNotifications"] = std::move(notifications);
    json driver = {{"name", ToolName},
                   {"version", version_},
                   {"informationUri", InformationUri},
                   {"rules", std::move(rules)}};
    json run = {{"tool", {{"driver", std::move(driver)}}},
                {"invocations", json::array({std::move(invocation)})}};
    // Locations relative to the tree, so that a log made on one machine names the files of another's.
    if (!places_.sarif.root.empty())
        run["originalUriBaseIds"] = {{SarifRootId, {{"uri", FileUri(places_.sarif.root)}}}};
    run["results"] = json::array();
    json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                {"version", "2.1.0"},
                {"runs", json::array({std::move(run)})}};
    // The results array lies three levels down (log, runs, run), so items stand at depth 4 and its
    // closing "]" six blanks in.
    auto [before, after] = CutAt(log.dump(2), "results");
    out_.Write(before);
    if (results_->Items() == 0) {
        out_.Write("[]");
    } else {
        out_.Write("[\n");
        results_->MoveTo(out_);
        out_.Write("\n      ]");
    }
    out_.Write(after + "\n");
    // The first failure wins: a check spool's failure stays before the results spool's.
    if (!failure_) failure_ = results_->Failure();
    return failure_;
}
