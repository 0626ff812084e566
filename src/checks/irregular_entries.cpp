#include "checks/irregular_entries.h"

#include "app/app_state.h"
#include "app/catalogue_loading.h"
#include "app/findings.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "app/reports.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/text.h"

#include <array>

namespace {

// Tried in this order, and the order shows: "Mesh" accepts "MeshLive" lines, "[***] " with its blank
// takes a group marker with text after it before "[*" takes the bare marker.
const std::string_view RegularLinePrefixes[] = {
    "/---",
    "[_",
    "Title",
    "[buildings.House$",
    "Mesh",
    "Body",
    "Panzer",
    "equals",
    "AddHeightLive",
    "AddHeightDead",
    "AlignToLand",
    "[***] ",
    "Ignore",
    "PAlign",
    "[buildings.Plate$",
    "(",
    "[*",
    "[air",
    "/",
    "[buildings.Furniture$",
    "[buildings.Mountain$",
};

const std::string IrregularRuler(41, '*');

void ListJudgedLine(const JudgedLine& entry) {
    DrainPendingEvents();
    if (!entry.prefix.empty()) {
        AddProgressLine("Reg: " + std::string(entry.prefix) + " => ", entry.line);
        return;
    }
    AddProgressLine(IrregularRuler);
    AddProgressLine("Irregular entry towards object (" + std::to_string(entry.objectNumber) + "): ", entry.line);
    AddProgressLine(IrregularRuler);
}

}  // namespace

// A line is tried only against the prefixes that begin with its first byte, in table order; no
// other prefix can match it, so the first that does is still the first of the whole table.
std::string_view RegularLinePrefixOf(std::string_view line) {
    static const std::array<std::vector<std::string_view>, 256> byFirstByte = [] {
        std::array<std::vector<std::string_view>, 256> table;
        for (std::string_view prefix : RegularLinePrefixes)
            table[static_cast<unsigned char>(prefix[0])].push_back(prefix);
        return table;
    }();
    if (line.empty()) return {};
    for (std::string_view prefix : byFirstByte[static_cast<unsigned char>(line[0])])
        if (StartsWith(line, prefix)) return prefix;
    return {};
}

LineConsumer JudgedLines(bool keepRegular, std::function<void(const JudgedLine&)> sink) {
    // The section name is for findings as data only: keeping it costs the check a twentieth.
    return [keepRegular, sink = std::move(sink), objectNumber = 0, sectionName = KeptText(),
            keepSection = FindingsWanted()](LineReader& catalogue, std::string_view, std::string_view line) mutable {
        // Five characters, one more than a building header needs: "[bui" alone opens no entry here.
        if (StartsWith(line, "[buil")) {
            ++objectNumber;
            if (keepSection) sectionName.Keep(catalogue, SectionNameByBracket(line));
        }
        std::string_view prefix = RegularLinePrefixOf(line);
        if (prefix.empty() ? !line.empty() : keepRegular)
            sink({objectNumber, prefix, line, catalogue.LineNumber(), sectionName.View()});
        return true;
    };
}

std::string IrregularEntryLead(const JudgedLine& entry) {
    return "Irregular entry towards object " + std::to_string(entry.objectNumber) + ": ";
}

LineConsumer IrregularEntryLines(IrregularEntriesRun& run) {
    return JudgedLines(ProgressListOn, [&run](const JudgedLine& entry) {
        ++run.judged;
        if (ProgressListOn) ListJudgedLine(entry);
        if (!entry.prefix.empty()) return;
        AddFinding(run.writer, IrregularEntryLead(entry), entry.line);
        if (FindingsWanted())
            NoteFinding({.kind = "irregular-entry", .message = IrregularEntryLead(entry).append(entry.line),
                         .line = entry.lineNumber, .section = entry.sectionName, .text = entry.line});
    });
}

CommandResult FinishIrregularEntries(IrregularEntriesRun& run, bool whole, int& findings) {
    FindingsWriter& writer = run.writer;
    if (ProgressListOn && whole) {
        AddProgressLine(" ");
        AddProgressLine("Regular lines: " + std::to_string(run.judged - writer.findings));
        AddProgressLine("Irregular lines: " + std::to_string(writer.findings));
    }
    findings = writer.findings;
    return FinishFindings(writer, whole);
}

CommandResult CheckIrregularEntries(const std::string& catalogueFolder, int& findings) {
    findings = 0;
    LineReader catalogue;
    if (!OpenCatalogue(catalogueFolder, catalogue, CantOpenCatalogue)) return CommandResult::Failed;
    if (ProgressListOn) ClearProgressList();
    IrregularEntriesRun run;
    FeedPhysicalLines(catalogue, IrregularEntryLines(run));
    return FinishIrregularEntries(run, ReadToTheEnd(catalogue), findings);
}
