#include "checks/irregular_entries.h"

#include "app/messages.h"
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

void IrregularEntries::Start() {
    if (run_.listing) run_.ClearProgress();
}

bool IrregularEntries::TakeLine(LineReader& reader, std::string_view, std::string_view line) {
    // Five characters, one more than a building header needs: "[bui" alone opens no entry here.
    if (StartsWith(line, "[buil")) {
        ++objectNumber_;
        // For findings as data only: keeping it costs the check a twentieth.
        if (run_.detailed) sectionName_.Keep(reader, SectionNameByBracket(line));
    }
    const std::string_view prefix = RegularLinePrefixOf(line);
    if (prefix.empty() ? line.empty() : !run_.listing) return true;
    ++judged_;
    if (run_.listing) {
        DrainPendingEvents();
        if (!prefix.empty()) {
            run_.Progress("Reg: " + std::string(prefix) + " => ", line);
            return true;
        }
        run_.Progress(IrregularRuler);
        run_.Progress("Irregular entry towards object (" + std::to_string(objectNumber_) + "): ", line);
        run_.Progress(IrregularRuler);
    }
    const std::string lead = "Irregular entry towards object " + std::to_string(objectNumber_) + ": ";
    const TextLine lines[] = {{lead, line}};
    run_.Found({.lines = lines, .line = reader.LineNumber(), .section = sectionName_.View(), .text = line});
    return true;
}

CheckEnd IrregularEntries::Finish(bool whole) {
    if (!whole) return CheckEnd::Failed;
    if (run_.listing) {
        run_.Progress(" ");
        run_.Progress("Regular lines: " + std::to_string(judged_ - run_.Findings()));
        run_.Progress("Irregular lines: " + std::to_string(run_.Findings()));
    }
    return CheckEnd::Complete;
}
