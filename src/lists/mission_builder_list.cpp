// The list reads, for "fmb":
//
//   Object list for fmb
//
//   //=========================================
//   [***]
//   Title House
//   //=========================================
//   (0) Kiosk
#include "lists/mission_builder_list.h"

#include "app/catalogue_loading.h"
#include "app/reports.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/text.h"

#include <utility>

namespace {

const std::string HeadingRuler = "//" + std::string(41, '=');

// Writes an entry of the list per header, under a heading whenever the group title changes.
void WriteBuilderList(LineReader& catalogue, bool leaveOutPlates, ReportFile& list) {
    std::string_view line;
    // The title of a group is the untrimmed line after its "[***]", "" before the first. It is kept
    // only while it differs from the title of the latest heading, so that a long one is held once.
    KeptText lastTitle, dueTitle;
    bool headingDue = false;
    int counter = -1;
    while (NextCatalogueLine(catalogue, line)) {
        // Only a line with a "$" can hold "$kust" or "$suribachi": most lines of a big catalogue are
        // passed over by the one search.
        if (line.find('$') != std::string_view::npos &&
            (FindLowered(line, "$kust") != std::string_view::npos ||
             FindLowered(line, "$suribachi") != std::string_view::npos))
            continue;
        if (line == "[***]") {
            // The title line is taken whole and not judged, even when it is a header itself.
            std::string_view title = NextPhysicalLine(catalogue, line) ? line : std::string_view();
            headingDue = title != lastTitle.View();
            dueTitle.Keep(catalogue, headingDue ? title : std::string_view());
            continue;
        }
        if (!IsBuildingHeader(line)) continue;
        int number = ++counter;
        // A plate header gives its number to the next header.
        if (leaveOutPlates && FindLowered(line, "plate") != std::string_view::npos) {
            --counter;
            continue;
        }
        if (headingDue) {
            WriteReportLine(list, HeadingRuler);
            WriteReportLine(list, "[***]");
            WriteReportLine(list, dueTitle.View());
            WriteReportLine(list, HeadingRuler);
            lastTitle = std::exchange(dueTitle, {});
            headingDue = false;
        }
        // In two parts, so that a long name is not copied to join them.
        WriteReportText(list, NumberInParentheses(number).append(" "));
        WriteReportLine(list, ObjectNameOf(line));
    }
}

}  // namespace

CommandResult CreateMissionBuilderList(const std::string& catalogueFolder, BuilderList variant) {
    const bool plus = variant == BuilderList::FmbPlus;
    LineReader catalogue;
    if (!OpenCatalogue(catalogueFolder, catalogue, {"static.ini failure:", "Can't read the static,ini", {}}))
        return CommandResult::Failed;
    ReportFile list;
    if (!CreateReport(plus ? "Static_list_FMBplus.txt" : "Static_list_FMB.txt", list))
        return CommandResult::Failed;
    WriteReportLine(list, plus ? "Object list for fmb+" : "Object list for fmb");
    WriteReportLine(list, "");
    WriteBuilderList(catalogue, !plus, list);
    if (!ReadToTheEnd(catalogue)) {
        DiscardReport(list);
        return CommandResult::Failed;
    }
    return PutReportInPlace(list) ? CommandResult::Failed : CommandResult::Done;
}
