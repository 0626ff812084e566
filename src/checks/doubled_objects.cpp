#include "checks/doubled_objects.h"

#include "app/catalogue_loading.h"
#include "app/messages.h"
#include "catalogue/name_table.h"

#include <optional>
#include <vector>

DoubledWindow::DoubledWindow(NameWindow limits, bool keepLines)
    : held(limits), keepLines(keepLines), latest(NameTableFor(1 << 10)) {}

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
    if (2 * window.held.names.size() > window.latest.slots.size())
        GrowNameTable(window.latest, window.held.names);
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
bool TakeDoubledLine(DoubledWindow& window, LineReader& reader, std::string_view line) {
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
}

long long PairDoubledNames(const CataloguePass& openPass, NameWindow limits, bool keepLines,
                           Message& readFailure, const std::function<void(const NamedObject&)>& sink,
                           std::optional<DoubledWindow>& window) {
    long long first = 0;
    for (;;) {
        if (first > 0 || !window) {
            window.reset();  // gone before the next comes in
            LineReader reader;
            const bool opened = openPass(reader);
            if (opened) {
                SkipBuildingHeaders(reader, first);
                window.emplace(limits, keepLines);
                window->following = first;
                std::string_view physical;
                while (NextPhysicalLine(reader, physical) &&
                       TakeDoubledLine(*window, reader, TrimBlanks(physical))) {
                }
            }
            // A later pass that does not open is a read that failed partway.
            if (!opened || reader.ReadFailed()) {
                readFailure = CatalogueFailure(reader, CantReadCatalogue);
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

void DoubledObjects::Start() {
    if (run_.listing) run_.ClearProgress();
    window_.emplace(run_.window, run_.detailed);
}

bool DoubledObjects::TakeLine(LineReader& reader, std::string_view, std::string_view line) {
    return TakeDoubledLine(*window_, reader, line);
}

CheckEnd DoubledObjects::Finish(bool whole) {
    if (!whole) return CheckEnd::Failed;
    const std::string ruler(67, '*');
    auto show = [&](const NamedObject& object) {
        if (run_.listing) {
            DrainPendingEvents();
            run_.Progress("Build (" + std::to_string(object.index) + ") ", object.name);
        }
        if (object.next < 0) return;
        const std::string line = DoubledObjectLine(object);
        if (run_.listing) {
            DrainPendingEvents();
            run_.Progress(ruler);
            run_.Progress(line);
            run_.Progress(ruler);
        }
        const TextLine lines[] = {{line}};
        run_.Found(
            {.lines = lines, .line = object.line, .section = object.name, .otherLine = object.nextLine});
    };
    Message readFailure;
    const long long objects = PairDoubledNames(CataloguePasses(run_.input.catalogueFolder), run_.window,
                                               run_.detailed, readFailure, show, window_);
    window_.reset();
    if (objects < 0) {
        run_.Tell(readFailure);
        return CheckEnd::Failed;
    }
    if (run_.listing) {
        run_.Progress("");
        run_.Progress("Total number of objects: " + std::to_string(objects));
    }
    return CheckEnd::Complete;
}
