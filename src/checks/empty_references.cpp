#include "checks/empty_references.h"

#include "app/messages.h"
#include "catalogue/catalogue_reader.h"

#include <string>

void EmptyReferences::Start() {
    if (run_.listing) {
        run_.ClearProgress();
        run_.Progress("Empty references in your Static.ini");
        run_.Progress(" ");
    }
    reportMade_ = run_.MakeReport();
}

// Whole-line equality: the key followed by anything but blanks names a mesh, or at least something.
// Without a report the read is not worth its time.
bool EmptyReferences::TakeLine(LineReader& reader, std::string_view, std::string_view line) {
    if (!reportMade_) return false;
    // Most lines are neither a header nor a mesh key, which their first byte tells.
    if (line.empty() || (line[0] != '[' && line[0] != 'M')) return true;
    if (IsBuildingHeader(line)) {
        ++objectNumber_;
        sectionName_.Keep(reader, SectionNameByEnds(line));
        return true;
    }
    if (line != "Mesh" && line != "MeshLive" && line != "MeshDead") return true;
    const std::string ruler(14, '*'), object = "Object " + std::to_string(objectNumber_),
                                      said = "Empty reference: " + std::string(line);
    const TextLine lines[] = {{ruler}, {object}, {sectionName_.View()}, {said}};
    if (run_.listing) {
        DrainPendingEvents();
        for (const TextLine& shown : lines) run_.Progress(shown.lead, shown.tail);
    }
    // Only a "Mesh" finding opens with the ruler in the report; the other two run on from the finding
    // before them.
    run_.Found({.lines = std::span(lines).subspan(line == "Mesh" ? 0 : 1),
                .line = reader.LineNumber(),
                .section = sectionName_.View(),
                .field = line});
    return true;
}

CheckEnd EmptyReferences::Finish(bool whole) {
    if (!whole) return CheckEnd::Failed;
    // A report that could not be made is told of when the check ends.
    if (reportMade_ && run_.Findings() == 0 && run_.listing)
        run_.Progress("No empty references found in your static.ini");
    return CheckEnd::Complete;
}
