#include "checks/doubled_objects.h"

#include "app/app_state.h"
#include "app/catalogue_loading.h"
#include "app/findings.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "app/reports.h"
#include "catalogue/name_table.h"

#include <optional>
#include <vector>

DoubledWindow::DoubledWindow(NameWindow limits) : held(limits), latest(NameTableFor(1 << 10)) {}

namespace {

// A header after the window is the next of its name's latest place, when that has none yet.
void NoteLaterHeader(DoubledWindow& window, std::string_view name, long long line) {
    int slot = NameSlot(window.latest, window.held.names, name);
    if (slot >= 0 && window.next[slot] < 0) {
        window.next[slot] = static_cast<int>(window.following);
        if (window.keepLines) window.nextLines[slot] = line;
        --window.waiting;
    }
    ++window.following;
}

// A header of the window, paired with the latest place of its name before it.
void HoldHeader(DoubledWindow& window, long long line) {
    // The table grows with the names, so that a small catalogue does not pay for a full window.
    if (2 * window.held.names.size() > window.latest.slots.size()) GrowNameTable(window.latest, window.held.names);
    window.next.push_back(-1);
    if (window.keepLines) {
        window.lines.push_back(line);
        window.nextLines.push_back(0);
    }
    int& slot = NameSlot(window.latest, window.held.names, window.held.names.back());
    if (slot >= 0) {
        window.next[slot] = static_cast<int>(window.following);
        if (window.keepLines) window.nextLines[slot] = line;
    } else {
        ++window.waiting;
    }
    slot = static_cast<int>(window.held.names.size()) - 1;
    ++window.following;
}

}  // namespace

// Fills the window from the lines, standing at the window's first header; once it is full, scans
// the later headers for the repetitions of its latest names.
LineConsumer DoubledWindowLines(DoubledWindow& window) {
    return [&window](LineReader& reader, std::string_view, std::string_view line) {
        if (!IsBuildingHeader(line)) return true;
        std::string_view name = SectionNameByBracket(line);
        if (window.full) {
            NoteLaterHeader(window, name, reader.LineNumber());
        } else if (HoldName(window.held, reader, name)) {
            HoldHeader(window, reader.LineNumber());
        } else {
            window.full = true;
            NoteLaterHeader(window, name, reader.LineNumber());
        }
        return !window.full || window.waiting > 0;
    };
}

long long PairDoubledNames(const CataloguePass& openPass, NameWindow limits, FileFailure& readFailure,
                           const std::function<void(const NamedObject&)>& sink, DoubledWindow* readAhead) {
    long long first = 0;
    for (;;) {
        std::optional<DoubledWindow> fresh;
        DoubledWindow* window = readAhead;
        if (first > 0 || window == nullptr) {
            LineReader reader;
            if (!openPass(reader)) {
                readFailure = reader.Failure();
                return -1;
            }
            SkipBuildingHeaders(reader, first);
            window = &fresh.emplace(limits);
            window->following = first;
            FeedPhysicalLines(reader, DoubledWindowLines(*window));
            if (reader.ReadFailed()) {
                readFailure = reader.Failure();
                return -1;
            }
        }
        // Clicks made while a window was read are dropped, as during every check.
        DrainPendingEvents();
        const std::vector<std::string_view>& names = window->held.names;
        for (std::size_t i = 0; i < names.size(); ++i)
            sink({static_cast<int>(first + static_cast<long long>(i)), names[i], window->next[i],
                  window->keepLines ? window->lines[i] : 0, window->keepLines ? window->nextLines[i] : 0});
        first += static_cast<long long>(names.size());
        if (!window->full) return first;
    }
}

std::string DoubledObjectLine(const NamedObject& object) {
    std::string line =
        "Double object (" + std::to_string(object.index) + ") => (" + std::to_string(object.next) + "): ";
    line.append(object.name);
    return line;
}

CommandResult FindDoubledObjects(const std::string& catalogueFolder, int& findings) {
    findings = 0;
    LineReader first;
    if (!OpenCatalogue(catalogueFolder, first, CantOpenCatalogue)) return CommandResult::Failed;
    if (ProgressListOn) ClearProgressList();
    return ReportDoubledObjects(PassesOver(catalogueFolder, first), NameWindow(), nullptr, findings);
}

CommandResult ReportDoubledObjects(const CataloguePass& passes, NameWindow window, DoubledWindow* readAhead,
                                   int& findings) {
    findings = 0;
    const std::string ruler(67, '*');
    FindingsWriter writer{{"Doubled_objects.txt", "Doubled objects in your static.ini:", "No doubled objects",
                           "No doubled objects found in your static.ini"}};
    auto show = [&](const NamedObject& object) {
        if (ProgressListOn) {
            DrainPendingEvents();
            AddProgressLine("Build (" + std::to_string(object.index) + ") ", object.name);
        }
        if (object.next < 0) return;
        std::string line = DoubledObjectLine(object);
        if (ProgressListOn) {
            DrainPendingEvents();
            AddProgressLine(ruler);
            AddProgressLine(line);
            AddProgressLine(ruler);
        }
        AddFinding(writer, line);
        NoteFinding({.kind = "doubled-object", .message = line, .line = object.line, .section = object.name,
                     .otherLine = object.nextLine});
    };
    FileFailure readFailure;
    long long objects = PairDoubledNames(passes, window, readFailure, show, readAhead);
    if (objects < 0) {
        TellCatalogueFailure(FileRead::FailedPartway, {}, readFailure);
        return FinishFindings(writer, false);
    }
    if (ProgressListOn) {
        AddProgressLine("");
        AddProgressLine("Total number of objects: " + std::to_string(objects));
    }
    findings = writer.findings;
    return FinishFindings(writer, true);
}
