#include "checks/mesh_references.h"

#include "app/catalogue_loading.h"
#include "app/messages.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/text.h"
#include "checks/mesh_folder_search.h"
#include "platform/platform.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

const MeshSlot MeshSlots[3] = {{&MeshIndexEntry::mesh, &MeshIndexEntry::meshFound},
                               {&MeshIndexEntry::meshLive, &MeshIndexEntry::meshLiveFound},
                               {&MeshIndexEntry::meshDead, &MeshIndexEntry::meshDeadFound}};

// Matched whole and case-sensitively; the small "winter" of the Kiev group is the game's own.
const std::vector<std::string> StandardTitles = {
    "Title House",
    "Title HouseWinter",
    "Title Railroads",
    "Title Sea",
    "Title Furniture",
    "Title GroundPlate",
    "Title WinterGroundPlate",
    "Title ConcretePlate",
    "Title BlankPlate",
    "Title PCPPlate",
    "Title Pac_GrPlate",
    "Title Pac_SandPlate",
    "Title Vehicles",
    "Title Trains",
    "Title Houses of Piter",
    "Title Winter Houses of Piter",
    "Title Petropavlovskaia",
    "Title Petropavlovskaia Winter",
    "Title Kronstadt Summer",
    "Title Kronstadt Winter",
    "Title FinlandHouse",
    "Title FinlandHouseWinter",
    "Title Racing",
    "Title DesertGroundPlate",
    "Title House Pacific",
    "Title DummyGuns",
    "Title Mountain",
    "Title Houses of Kiev",
    "Title Houses of Kiev winter",
    "Title Houses of Norway",
    "Title Houses of Burma",
    "Title Houses of 46",
    "Title Winter Houses of 46",
    "Title Castles of Slovakia",
    "Title Churches of Slovakia",
    "Title Houses of Slovakia",
    "Title Industry of Slovakia",
    "Title Ruins of Slovakia",
    "Title Try Duby AF",
    "Title Slovakia Obstacles",
    "Title Rumania",
    "Title Humans",
};

namespace {

const std::string GroupMarker = "[***]";
const std::string StepRuler = "//**************************";
const std::string EntryRuler(14, '*');
const std::string SharedRuler(38, '*');

}  // namespace

bool CutMeshValue(LineReader& reader, std::string_view line, TextStore& text, std::string_view& value) {
    std::size_t start = FindLowered(line, "3do");
    if (start == std::string_view::npos) return false;
    value = text.Keep(reader, line.substr(start), '/', '\\');
    return true;
}

bool MeshLineWalk::Take(LineReader& reader, std::string_view physical, std::string_view line) {
    switch (at_) {
        case At::BeforeGroups:
            if (line == GroupMarker) at_ = At::FirstTitle;
            return true;
        case At::FirstTitle:  // only the first group's title line keeps its blanks
            title_.Keep(reader, physical);
            at_ = At::Entries;
            return true;
        case At::Title:
            title_.Keep(reader, line);
            at_ = At::Entries;
            return true;
        case At::Entries:
            break;
    }
    if (line == GroupMarker) {
        at_ = At::Title;
    } else if (IsBuildingHeader(line)) {
        if (!onHeader_(reader, title_.View(), line)) return false;
        headed_ = true;
    } else if (headed_) {
        const MeshSlot* slot = StartsWith(line, "Mesh ")      ? &MeshSlots[0]
                               : StartsWith(line, "MeshLive") ? &MeshSlots[1]
                               : StartsWith(line, "MeshDead") ? &MeshSlots[2]
                                                              : nullptr;
        if (slot) onMeshLine_(reader, *slot, line);
    }
    return true;
}

// A window's room is made at once, so that the index never grows by doubling.
MeshLineWalk MeshIndexLines(MeshIndex& index, std::size_t first, std::size_t limit) {
    if (limit != SIZE_MAX) index.entries.reserve(limit);
    struct Walk {
        std::size_t headers = 0;
        std::string_view title;  // kept in the index's text
        bool inWindow = false;
    };
    auto walk = std::make_shared<Walk>();  // the two steps' own
    return MeshLineWalk(
        [&index, walk, first, limit](LineReader& reader, std::string_view groupTitle,
                                     std::string_view header) {
            if (walk->headers >= first && walk->headers - first == limit) {
                index.whole = false;
                return false;
            }
            walk->inWindow = walk->headers++ >= first;
            if (!walk->inWindow) return true;
            if (index.entries.empty() || groupTitle != walk->title)
                walk->title = index.text.Keep(reader, groupTitle);
            MeshIndexEntry entry;
            entry.title = walk->title;
            entry.sectionName = index.text.Keep(reader, SectionNameByEnds(header));
            entry.number = static_cast<int>(walk->headers - 1);
            entry.line = reader.LineNumber();
            index.entries.push_back(entry);
            return true;
        },
        [&index, walk](LineReader& reader, const MeshSlot& slot, std::string_view line) {
            if (walk->inWindow) CutMeshValue(reader, line, index.text, index.entries.back().*slot.value);
        });
}

MeshIndex BuildMeshIndex(LineReader& reader, std::size_t first, std::size_t limit) {
    MeshIndex index;
    FeedPhysicalLines(reader, MeshIndexLines(index, first, limit));
    return index;
}

namespace {

bool IsSet(std::string_view mesh) { return !mesh.empty(); }
bool IsMissing(std::string_view mesh, bool found) { return IsSet(mesh) && !found; }

std::string ObjectLine(const MeshIndexEntry& entry) {
    return "Object (" + std::to_string(entry.number) + ")";
}

SinkLine FoundLine(const std::string& key, std::string_view mesh, bool found) {
    return {(found ? "Found: " : "Not found: ") + key + " ", mesh};
}

bool SharesLiveDeadMesh(const MeshIndexEntry& entry) {
    return !entry.title.empty() && IsSet(entry.meshLive) && entry.meshLive == entry.meshDead;
}

void AddLines(std::initializer_list<std::string> lines, const LineSink& add) {
    for (const std::string& line : lines) add(line);
}

void AddBlockStart(const MeshIndexEntry& entry, const LineSink& add) {
    add(EntryRuler);
    add(ObjectLine(entry));
    add({"", entry.sectionName});
}

// The progress list's output: every set mesh with its result; whether any is missing.
bool ListMissingMeshes(const std::vector<MeshIndexEntry>& index, const LineSink& add) {
    bool reported = false;
    for (const MeshIndexEntry& entry : index) {
        if (entry.title.empty()) continue;
        if (IsSet(entry.mesh)) {
            AddBlockStart(entry, add);
            add(FoundLine("Mesh", entry.mesh, entry.meshFound));
            reported = reported || !entry.meshFound;
        }
        if (!IsSet(entry.meshLive) && !IsSet(entry.meshDead)) continue;
        AddBlockStart(entry, add);
        if (IsSet(entry.meshLive)) {
            add(FoundLine("MeshLive", entry.meshLive, entry.meshLiveFound));
            reported = reported || !entry.meshLiveFound;
        }
        if (IsSet(entry.meshDead)) {
            // The list has always written this one with a capital F.
            add({entry.meshDeadFound ? "Found: MeshDead " : "Not Found: MeshDead ", entry.meshDead});
            reported = reported || !entry.meshDeadFound;
        }
    }
    return reported;
}

// The progress list's entries that use one mesh for both; the list joins the object line and the
// section name, which the report keeps apart. Whether there is any.
bool ListSharedLiveDeadMeshes(const std::vector<MeshIndexEntry>& index, const LineSink& add) {
    bool reported = false;
    for (const MeshIndexEntry& entry : index) {
        if (!SharesLiveDeadMesh(entry)) continue;
        reported = true;
        add(EntryRuler);
        add({ObjectLine(entry), entry.sectionName});
        add({"MeshLive: ", entry.meshLive});
        add({"MeshDead: ", entry.meshDead});
    }
    return reported;
}

// A finding per missing mesh; when MeshLive and MeshDead are both missing, they stand in one block.
void FindMissingMeshes(const std::vector<MeshIndexEntry>& index, CheckRun& run) {
    for (const MeshIndexEntry& entry : index) {
        if (entry.title.empty()) continue;
        const std::string object = ObjectLine(entry);
        const TextLine block[] = {{EntryRuler}, {object}, {"", entry.sectionName}};
        auto find = [&](bool opensBlock, const char* field, std::string_view mesh) {
            const std::string lead = std::string("Not found: ") + field + " ";
            TextLine lines[] = {block[0], block[1], block[2], {lead, mesh}};
            run.Found({.lines = std::span(lines).subspan(opensBlock ? 0 : 3),
                       .line = entry.line,
                       .section = entry.sectionName,
                       .field = field,
                       .mesh = mesh});
        };
        if (IsMissing(entry.mesh, entry.meshFound)) find(true, "Mesh", entry.mesh);
        const bool liveMissing = IsMissing(entry.meshLive, entry.meshLiveFound);
        if (liveMissing) find(true, "MeshLive", entry.meshLive);
        if (IsMissing(entry.meshDead, entry.meshDeadFound)) find(!liveMissing, "MeshDead", entry.meshDead);
    }
}

// A finding per entry that uses one mesh for both.
void FindSharedLiveDeadMeshes(const std::vector<MeshIndexEntry>& index, CheckRun& run) {
    for (const MeshIndexEntry& entry : index) {
        if (!SharesLiveDeadMesh(entry)) continue;
        const std::string object = ObjectLine(entry);
        const TextLine lines[] = {{EntryRuler},
                                  {object},
                                  {"", entry.sectionName},
                                  {"MeshLive: ", entry.meshLive},
                                  {"MeshDead: ", entry.meshDead}};
        run.Found({.lines = lines,
                   .messageLine = 3,
                   .line = entry.line,
                   .section = entry.sectionName,
                   .field = "MeshLive",
                   .mesh = entry.meshLive});
    }
}

LineSink ToProgress(CheckRun& run) {
    return [&run](const SinkLine& line) { run.Progress(line.lead, line.tail); };
}

}  // namespace

// One pass sorts the entries of standard groups by their title, in index order; the titles are then
// excluded one after the other as before, without a walk over the whole index for each of the 42.
void ExcludeStandardTitles(std::vector<MeshIndexEntry>& index, const LineSink& add) {
    if (add) AddLines({StepRuler, "Excluding Standard Titles", " "}, add);
    std::unordered_map<std::string_view, std::size_t> titlePlace;
    for (std::size_t t = 0; t < StandardTitles.size(); ++t) titlePlace.emplace(StandardTitles[t], t);
    std::vector<std::vector<MeshIndexEntry*>> byTitle(StandardTitles.size());
    for (MeshIndexEntry& entry : index)
        if (auto place = titlePlace.find(entry.title); place != titlePlace.end())
            byTitle[place->second].push_back(&entry);
    for (std::size_t t = 0; t < StandardTitles.size(); ++t) {
        if (add) AddLines({StepRuler, "Excluding " + StandardTitles[t], " "}, add);
        DrainPendingEvents();
        for (MeshIndexEntry* entry : byTitle[t]) {
            if (add) add({"Excluding ", entry->sectionName});
            entry->title = {};
        }
    }
}

namespace {

// The exclusion steps of a catalogue larger than a window. One read keeps the names of as many
// standard entries as a window holds; a title whose names did not all fit is read again on its own.
// What the user is to be told when a read failed; no message when none did.
Message ListStandardTitlesByReading(const std::string& catalogueFolder, std::size_t windowEntries,
                                    const LineSink& add) {
    Message failure;
    auto readHeaders = [&](const std::function<void(std::size_t title, std::string_view header)>& onHeader) {
        LineReader catalogue;
        if (OpenCatalogueSilently(catalogueFolder, catalogue)) {
            FeedPhysicalLines(catalogue,
                              MeshLineWalk(
                                  [&](LineReader&, std::string_view title, std::string_view header) {
                                      auto standard =
                                          std::find(StandardTitles.begin(), StandardTitles.end(), title);
                                      if (standard != StandardTitles.end())
                                          onHeader(standard - StandardTitles.begin(), header);
                                      return true;
                                  },
                                  [](LineReader&, const MeshSlot&, std::string_view) {}));
            if (!catalogue.ReadFailed()) return true;
        }
        failure = CatalogueFailure(catalogue, CantReadCatalogue);
        return false;
    };
    TextStore kept;
    std::size_t keptNames = 0;
    std::vector<std::vector<std::string_view>> names(StandardTitles.size());
    std::vector<bool> allKept(StandardTitles.size(), true);
    bool whole = readHeaders([&](std::size_t title, std::string_view header) {
        if (keptNames++ < windowEntries)
            names[title].push_back(kept.Keep(SectionNameByEnds(header)));
        else
            allKept[title] = false;
    });
    AddLines({StepRuler, "Excluding Standard Titles", " "}, add);
    for (std::size_t t = 0; whole && t < StandardTitles.size(); ++t) {
        AddLines({StepRuler, "Excluding " + StandardTitles[t], " "}, add);
        DrainPendingEvents();
        if (allKept[t]) {
            for (std::string_view name : names[t]) add({"Excluding ", name});
            continue;
        }
        whole = readHeaders([&](std::size_t title, std::string_view header) {
            if (title == t) add({"Excluding ", SectionNameByEnds(header)});
        });
    }
    return failure;
}

}  // namespace

bool MeshReferences::Begin() {
    shared_ = run_.Shared<SharedMeshIndex>();
    waitWindow_ = OpenWindowOrEnd("Wait", 400, 340, 180, 40, FrameStyle{});
    bar_ = AddProgressBar(waitWindow_, 10, 10, 160, 20, 0, 35);
    if (run_.listing) {
        run_.ClearProgress();
        run_.Progress(StepRuler);
        run_.Progress("Building object index");
    }
    return true;
}

// The first of the two checks that takes the run's lines fills the shared index with its first window;
// the other takes none, and neither does a check whose index the other made whole before.
bool MeshReferences::TakeLine(LineReader& reader, std::string_view physical, std::string_view line) {
    // Nothing to do for most lines: asked before anything else, so that they cost a few instructions.
    return (fill_ && fill_->PassesOver(line)) || Fill(reader, physical, line);
}

bool MeshReferences::Fill(LineReader& reader, std::string_view physical, std::string_view line) {
    if (!fill_) {
        if (shared_->made || shared_->filler) return false;
        shared_->filler = this;
        shared_->index = MeshIndex();
        fill_.emplace(MeshIndexLines(shared_->index, 0, windowEntries_));
        readAhead_ = true;
    }
    bool more = (*fill_)(reader, physical, line);
    // In a shared read the index is held while the other checks finish, and they may read the catalogue
    // again: one larger than the window, or one that holds a line's own block (a line of a megabyte or
    // more), is let go at once and read again when this check finishes, so that no such line is held twice.
    if (run_.shared && (!more || shared_->index.text.HoldsLongText())) {
        shared_->index = MeshIndex();
        readAhead_ = more = false;
    }
    if (!more) fill_.reset();  // with the group title it keeps
    return more;
}

void MeshReferences::Close() {
    fill_.reset();
    shared_.reset();
    if (waitWindow_ != 0) CloseTopWindow(std::exchange(waitWindow_, 0));
}

bool MeshReferences::ReadWindow(std::size_t first, MeshIndex& window, const Message& notOpened) {
    LineReader catalogue;
    if (OpenCatalogueSilently(run_.input.catalogueFolder, catalogue)) {
        window = BuildMeshIndex(catalogue, first, windowEntries_);
        if (!catalogue.ReadFailed()) return true;
    }
    Close();
    run_.Tell(CatalogueFailure(catalogue, notOpened));
    return false;
}

// The run's first window, from the read of the run unless the other check of a shared read made the
// whole index, with the exclusion steps; false, with the user told, when the catalogue could not be read.
// (A shared read has no progress list: with one, each check reads in its turn and makes its own index.)
bool MeshReferences::MakeIndex() {
    if (shared_->made) return true;
    if (!std::exchange(readAhead_, false) && !ReadWindow(0, shared_->index, CantOpenCatalogue)) return false;
    const LineSink add = run_.listing ? ToProgress(run_) : LineSink();
    if (!shared_->index.whole) {
        if (add) {
            if (Message failure =
                    ListStandardTitlesByReading(run_.input.catalogueFolder, windowEntries_, add)) {
                Close();
                run_.Tell(failure);
                return false;
            }
        }
        ExcludeStandardTitles(shared_->index.entries);
        return true;
    }
    ExcludeStandardTitles(shared_->index.entries, add);
    shared_->made = true;
    return true;
}

// Searches and reports the index a window at a time; a window after the first comes from a read of
// its own, and is searched again.
CheckEnd MeshReferences::Search() {
    const bool missingMode = check_ == MeshCheck::MissingMeshes;
    if (run_.listing) {
        DrainPendingEvents();
        AddLines({" ", StepRuler, "Searching folders & files", " "}, ToProgress(run_));
        DrainPendingEvents();
    }
    run_.MakeReport();
    const LineSink list = run_.listing ? ToProgress(run_) : LineSink();
    bool listed = false;
    MeshIndex later;  // a window after the first, when the catalogue has more than one
    MeshIndex* window = &shared_->index;
    for (bool first = true;; first = false) {
        if (missingMode)
            SearchModMeshFolders(window->entries, run_.input.modsRoot, bar_, visits_,
                                 first ? list : LineSink());
        if (list && first) {
            if (missingMode) {
                AddLines({" ", StepRuler, "Starting output", " "}, list);
                DrainOnePendingEvent();
            } else {
                AddLines({" ", SharedRuler, "Using the same MeshLive/MeshDead", SharedRuler, " "}, list);
            }
        }
        if (list)
            listed = (missingMode ? ListMissingMeshes(window->entries, list)
                                  : ListSharedLiveDeadMeshes(window->entries, list)) ||
                     listed;
        if (missingMode)
            FindMissingMeshes(window->entries, run_);
        else
            FindSharedLiveDeadMeshes(window->entries, run_);
        if (window->whole) break;
        const std::size_t next = static_cast<std::size_t>(window->entries.back().number) + 1;
        *window = MeshIndex();  // gone before the next window comes in
        if (!ReadWindow(next, later, CantReadCatalogue)) return CheckEnd::Failed;
        ExcludeStandardTitles(later.entries);
        window = &later;
    }
    if (list && !listed) list(missingMode ? "No missing Meshs found" : "No doubled used Meshs found");
    Close();
    return CheckEnd::Complete;
}

CheckEnd MeshReferences::Finish(bool whole) {
    if (!whole || !MakeIndex()) {
        Close();
        return CheckEnd::Failed;
    }
    return Search();
}
