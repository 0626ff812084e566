#include "checks/mesh_references.h"

#include "app/app_state.h"
#include "app/catalogue_loading.h"
#include "app/findings.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "app/reports.h"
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

bool IsSet(std::string_view mesh) { return !mesh.empty(); }
bool IsMissing(std::string_view mesh, bool found) { return IsSet(mesh) && !found; }

std::string ObjectLine(const MeshIndexEntry& entry) { return "Object (" + std::to_string(entry.number) + ")"; }

SinkLine FoundLine(const std::string& key, std::string_view mesh, bool found) {
    return {(found ? "Found: " : "Not found: ") + key + " ", mesh};
}

bool SharesLiveDeadMesh(const MeshIndexEntry& entry) {
    return !entry.title.empty() && IsSet(entry.meshLive) && entry.meshLive == entry.meshDead;
}

void AddLines(std::initializer_list<std::string> lines, const LineSink& add = AddProgressSinkLine) {
    for (const std::string& line : lines) add(line);
}

// A missing mesh as data, beside its report line.
void NoteMissingMesh(const MeshIndexEntry& entry, const std::string& field, std::string_view mesh) {
    if (FindingsWanted())
        NoteFinding({.kind = "missing-mesh", .message = FoundLine(field, mesh, false).Joined(), .line = entry.line,
                     .section = entry.sectionName, .field = field, .mesh = mesh});
}

void AddBlockStart(const MeshIndexEntry& entry, const LineSink& add) {
    add(EntryRuler);
    add(ObjectLine(entry));
    add({"", entry.sectionName});
}

// Every set mesh with its result.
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

// Only the missing meshes; when MeshLive and MeshDead are both missing, both are named.
bool WriteMissingMeshes(const std::vector<MeshIndexEntry>& index, const LineSink& add) {
    bool reported = false;
    for (const MeshIndexEntry& entry : index) {
        if (entry.title.empty()) continue;
        if (IsMissing(entry.mesh, entry.meshFound)) {
            reported = true;
            AddBlockStart(entry, add);
            add(FoundLine("Mesh", entry.mesh, false));
            NoteMissingMesh(entry, "Mesh", entry.mesh);
        }
        bool liveMissing = IsMissing(entry.meshLive, entry.meshLiveFound);
        bool deadMissing = IsMissing(entry.meshDead, entry.meshDeadFound);
        if (!liveMissing && !deadMissing) continue;
        reported = true;
        AddBlockStart(entry, add);
        if (liveMissing) add(FoundLine("MeshLive", entry.meshLive, false));
        if (deadMissing) add(FoundLine("MeshDead", entry.meshDead, false));
        if (liveMissing) NoteMissingMesh(entry, "MeshLive", entry.meshLive);
        if (deadMissing) NoteMissingMesh(entry, "MeshDead", entry.meshDead);
    }
    return reported;
}

bool WriteSharedLiveDeadMeshes(const std::vector<MeshIndexEntry>& index, MeshOutput output,
                               const LineSink& add) {
    bool reported = false;
    for (const MeshIndexEntry& entry : index) {
        if (!SharesLiveDeadMesh(entry)) continue;
        reported = true;
        add(EntryRuler);
        // The list joins the object line and the section name; the report keeps them apart.
        if (output == MeshOutput::ProgressList) {
            add({ObjectLine(entry), entry.sectionName});
        } else {
            add(ObjectLine(entry));
            add({"", entry.sectionName});
        }
        add({"MeshLive: ", entry.meshLive});
        add({"MeshDead: ", entry.meshDead});
        if (output == MeshOutput::ReportBody && FindingsWanted())
            NoteFinding({.kind = "shared-live-dead-mesh", .message = SinkLine("MeshLive: ", entry.meshLive).Joined(),
                         .line = entry.line, .section = entry.sectionName, .field = "MeshLive",
                         .mesh = entry.meshLive});
    }
    return reported;
}

}  // namespace

void AddProgressSinkLine(const SinkLine& line) { AddProgressLine(line.lead, line.tail); }

bool CutMeshValue(LineReader& reader, std::string_view line, TextStore& text, std::string_view& value) {
    std::size_t start = FindLowered(line, "3do");
    if (start == std::string_view::npos) return false;
    value = text.Keep(reader, line.substr(start), '/', '\\');
    return true;
}

LineConsumer MeshLines(std::function<bool(LineReader&, std::string_view title, std::string_view header)> onHeader,
                       std::function<void(LineReader&, const MeshSlot& slot, std::string_view line)> onMeshLine) {
    enum class At { BeforeGroups, FirstTitle, Title, Entries };
    return [onHeader = std::move(onHeader), onMeshLine = std::move(onMeshLine), at = At::BeforeGroups,
            title = KeptText(), headed = false](LineReader& reader, std::string_view physical, std::string_view line) mutable {
        switch (at) {
            case At::BeforeGroups:
                if (line == GroupMarker) at = At::FirstTitle;
                return true;
            case At::FirstTitle:  // only the first group's title line keeps its blanks
                title.Keep(reader, physical);
                at = At::Entries;
                return true;
            case At::Title:
                title.Keep(reader, line);
                at = At::Entries;
                return true;
            case At::Entries:
                break;
        }
        // Markers and headers begin with "[", mesh keys with "M": most lines of a big catalogue
        // are passed over at their first byte.
        if (line.empty() || (line[0] != '[' && line[0] != 'M')) return true;
        if (line == GroupMarker) {
            at = At::Title;
        } else if (IsBuildingHeader(line)) {
            if (!onHeader(reader, title.View(), line)) return false;
            headed = true;
        } else if (headed) {  // keys before the first header belong to no entry
            const MeshSlot* slot = StartsWith(line, "Mesh ")      ? &MeshSlots[0]
                                   : StartsWith(line, "MeshLive") ? &MeshSlots[1]
                                   : StartsWith(line, "MeshDead") ? &MeshSlots[2]
                                                                  : nullptr;
            if (slot) onMeshLine(reader, *slot, line);
        }
        return true;
    };
}

// A window's room is made at once, so that the index never grows by doubling.
LineConsumer MeshIndexLines(MeshIndex& index, std::size_t first, std::size_t limit) {
    if (limit != SIZE_MAX) index.entries.reserve(limit);
    struct Walk {
        std::size_t headers = 0;
        std::string_view title;  // kept in the index's text
        bool inWindow = false;
    };
    auto walk = std::make_shared<Walk>();  // the two steps' own
    return MeshLines(
        [&index, walk, first, limit](LineReader& reader, std::string_view groupTitle, std::string_view header) {
            if (walk->headers >= first && walk->headers - first == limit) {
                index.whole = false;
                return false;
            }
            walk->inWindow = walk->headers++ >= first;
            if (!walk->inWindow) return true;
            if (index.entries.empty() || groupTitle != walk->title) walk->title = index.text.Keep(reader, groupTitle);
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

// One pass sorts the entries of standard groups by their title, in index order; the titles are then
// excluded one after the other as before, without a walk over the whole index for each of the 42.
void ExcludeStandardTitles(std::vector<MeshIndexEntry>& index, const LineSink& add) {
    if (ProgressListOn) AddLines({StepRuler, "Excluding Standard Titles", " "}, add);
    std::unordered_map<std::string_view, std::size_t> titlePlace;
    for (std::size_t t = 0; t < StandardTitles.size(); ++t) titlePlace.emplace(StandardTitles[t], t);
    std::vector<std::vector<MeshIndexEntry*>> byTitle(StandardTitles.size());
    for (MeshIndexEntry& entry : index)
        if (auto place = titlePlace.find(entry.title); place != titlePlace.end()) byTitle[place->second].push_back(&entry);
    for (std::size_t t = 0; t < StandardTitles.size(); ++t) {
        if (ProgressListOn) AddLines({StepRuler, "Excluding " + StandardTitles[t], " "}, add);
        DrainPendingEvents();
        for (MeshIndexEntry* entry : byTitle[t]) {
            if (ProgressListOn) add({"Excluding ", entry->sectionName});
            entry->title = {};
        }
    }
}

void OpenMeshOutput(const MeshOutputRun& run) {
    if (run.check == MeshCheck::SharedLiveDeadMeshes) {
        AddLines({" ", SharedRuler, "Using the same MeshLive/MeshDead", SharedRuler, " "}, run.add);
    } else if (run.output == MeshOutput::ProgressList) {
        AddLines({" ", StepRuler, "Starting output", " "}, run.add);
        DrainOnePendingEvent();
    }
}

void AddMeshWindow(MeshOutputRun& run, const std::vector<MeshIndexEntry>& window) {
    bool reported = run.check == MeshCheck::SharedLiveDeadMeshes
                        ? WriteSharedLiveDeadMeshes(window, run.output, run.add)
                    : run.output == MeshOutput::ProgressList ? ListMissingMeshes(window, run.add)
                                                             : WriteMissingMeshes(window, run.add);
    run.reported = run.reported || reported;
}

void CloseMeshOutput(const MeshOutputRun& run) {
    if (run.reported) return;
    run.add(run.check == MeshCheck::SharedLiveDeadMeshes ? "No doubled used Meshs found"
            : run.output == MeshOutput::ProgressList     ? "No missing Meshs found"
                                                         : "No wrong references found");
}

namespace {

const std::string ReportHeading[] = {
    "Obects sorted within standard titles (example: 'Title Furniture') up to 4.09b are not checked",
    "Mod objects using sims/meshes of standard objects will cause wrong alert"};

struct MeshRun {
    std::size_t windowEntries = MeshWindowEntries;
    Handle waitWindow = 0;
    Handle bar = 0;
    VisitCounter visits;  // counted on over the windows, so the bar moves as for one
};

MeshRun StartMeshRun(std::size_t windowEntries) {
    MeshRun run;
    run.windowEntries = windowEntries;
    run.waitWindow = OpenWindowOrEnd("Wait", 400, 340, 180, 40, FrameStyle{});
    run.bar = AddProgressBar(run.waitWindow, 10, 10, 160, 20, 0, 35);
    if (ProgressListOn) {
        ClearProgressList();
        AddLines({StepRuler, "Building object index"});
    }
    return run;
}

int CountMeshFindings(const std::vector<MeshIndexEntry>& index, MeshCheck check) {
    int findings = 0;
    for (const MeshIndexEntry& entry : index) {
        if (check == MeshCheck::SharedLiveDeadMeshes) {
            findings += SharesLiveDeadMesh(entry);
        } else if (!entry.title.empty()) {
            for (const MeshSlot& slot : MeshSlots) findings += IsMissing(entry.*slot.value, entry.*slot.found);
        }
    }
    return findings;
}

// A window of the index read from static.ini; false, with the reader's reason, when it could not be
// read whole.
bool ReadMeshWindow(const MeshRun& run, const std::string& catalogueFolder, std::size_t first,
                    MeshIndex& window, FileRead& read, FileFailure& readFailure) {
    LineReader catalogue;
    read = OpenCatalogueSilently(catalogueFolder, catalogue) ? FileRead::Whole : FileRead::NotOpened;
    if (read == FileRead::Whole) window = BuildMeshIndex(catalogue, first, run.windowEntries);
    if (catalogue.ReadFailed()) read = FileRead::FailedPartway;
    readFailure = catalogue.Failure();
    return read == FileRead::Whole;
}

// The exclusion steps of a catalogue larger than a window. One read keeps the names of as many
// standard entries as a window holds; a title whose names did not all fit is read again on its own.
// False, with the reader's reason, when a read failed.
bool ListStandardTitlesByReading(const MeshRun& run, const std::string& catalogueFolder, const LineSink& add,
                                 FileFailure& readFailure) {
    auto readHeaders = [&](const std::function<void(std::size_t title, std::string_view header)>& onHeader) {
        LineReader catalogue;
        if (!OpenCatalogueSilently(catalogueFolder, catalogue)) {
            readFailure = catalogue.Failure();
            return false;
        }
        FeedPhysicalLines(catalogue, MeshLines(
                                         [&](LineReader&, std::string_view title, std::string_view header) {
                                             auto standard =
                                                 std::find(StandardTitles.begin(), StandardTitles.end(), title);
                                             if (standard != StandardTitles.end())
                                                 onHeader(standard - StandardTitles.begin(), header);
                                             return true;
                                         },
                                         [](LineReader&, const MeshSlot&, std::string_view) {}));
        readFailure = catalogue.Failure();
        return !catalogue.ReadFailed();
    };
    TextStore kept;
    std::size_t keptNames = 0;
    std::vector<std::vector<std::string_view>> names(StandardTitles.size());
    std::vector<bool> allKept(StandardTitles.size(), true);
    bool whole = readHeaders([&](std::size_t title, std::string_view header) {
        if (keptNames++ < run.windowEntries) names[title].push_back(kept.Keep(SectionNameByEnds(header)));
        else allKept[title] = false;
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
    return whole;
}

// The run's first window, from the catalogue unless an earlier check of the run kept a whole index,
// with the exclusion steps; false, with the Wait window closed and the user told, when the catalogue
// could not be read whole.
bool MakeMeshIndex(const MeshRun& run, const std::string& catalogueFolder, SharedMeshIndex& shared) {
    if (shared.made && shared.index.whole) {
        if (ProgressListOn)
            for (const std::string& line : shared.progressLines) AddProgressLine(line);
        return true;
    }
    LineSink add = [&shared](const SinkLine& line) {
        AddProgressLine(line.lead, line.tail);
        if (shared.forASecondCheck) shared.progressLines.push_back(line.Joined());
    };
    FileRead read = FileRead::Whole;
    FileFailure readFailure;
    bool whole = std::exchange(shared.readAhead, false) ||
                 ReadMeshWindow(run, catalogueFolder, 0, shared.index, read, readFailure);
    bool listedByReading = whole && !shared.index.whole && ProgressListOn;
    if (listedByReading && !ListStandardTitlesByReading(run, catalogueFolder, add, readFailure))
        read = FileRead::FailedPartway;
    if (read != FileRead::Whole) {
        CloseTopWindow(run.waitWindow);
        TellCatalogueFailure(read, CantOpenCatalogue, readFailure);
        return false;
    }
    if (shared.index.whole) {
        ExcludeStandardTitles(shared.index.entries, add);
        shared.made = true;
    } else {
        ExcludeStandardTitles(shared.index.entries, [](const SinkLine&) {});
    }
    return true;
}

CommandResult FinishMeshRun(MeshRun& run, const std::string& catalogueFolder, const std::string& modsRoot,
                            MeshCheck check, SharedMeshIndex& shared, int& findings) {
    const bool missingMode = check == MeshCheck::MissingMeshes;
    if (ProgressListOn) {
        DrainPendingEvents();
        AddLines({" ", StepRuler, "Searching folders & files", " "});
        DrainPendingEvents();
    }
    // The report is begun with the first window and told of, when it could not be made, at the end.
    ReportFile report;
    bool made = CreateReportSilently(missingMode ? "Missing_3do.txt" : "Doubled_sims_or_meshes.txt", report);
    for (const std::string& line : ReportHeading) WriteReportLine(report, line);
    WriteReportLine(report, missingMode ? "Wrong sim references in your static.ini:"
                                        : "Doubled used sims in your static.ini:");
    WriteReportLine(report, "");
    MeshOutputRun list{check, MeshOutput::ProgressList, AddProgressSinkLine};
    LineSink toReport = [&report](const SinkLine& line) {
        WriteReportText(report, line.lead);
        WriteReportLine(report, line.tail);
    };
    MeshOutputRun body{check, MeshOutput::ReportBody, toReport};
    OpenMeshOutput(body);

    MeshIndex later;  // a window after the first, when the catalogue has more than one
    MeshIndex* window = &shared.index;
    for (bool first = true;; first = false) {
        if (missingMode) SearchModMeshFolders(window->entries, modsRoot, run.bar, run.visits, first);
        if (ProgressListOn && first) OpenMeshOutput(list);
        if (ProgressListOn) AddMeshWindow(list, window->entries);
        AddMeshWindow(body, window->entries);
        findings += CountMeshFindings(window->entries, check);
        if (window->whole) break;
        std::size_t next = static_cast<std::size_t>(window->entries.back().number) + 1;
        *window = MeshIndex();  // gone before the next window comes in
        FileRead read = FileRead::Whole;
        FileFailure readFailure;
        if (!ReadMeshWindow(run, catalogueFolder, next, later, read, readFailure)) {
            CloseTopWindow(run.waitWindow);
            DiscardReport(report);
            TellCatalogueFailure(FileRead::FailedPartway, {}, readFailure);
            return CommandResult::Failed;
        }
        ExcludeStandardTitles(later.entries, [](const SinkLine&) {});
        window = &later;
    }
    if (ProgressListOn) CloseMeshOutput(list);
    CloseTopWindow(run.waitWindow);
    CloseMeshOutput(body);
    if (!made) {
        TellReportFailure(report.fileName, report.failure);
        return CommandResult::Failed;
    }
    if (!FinishReport(report)) return CommandResult::Failed;
    return body.reported ? CommandResult::Findings : CommandResult::NothingFound;
}

}  // namespace

CommandResult CheckMeshReferences(const std::string& catalogueFolder, const std::string& modsRoot, MeshCheck check,
                                  std::size_t windowEntries) {
    int findings = 0;
    SharedMeshIndex index;
    return CheckMeshReferencesSharing(catalogueFolder, modsRoot, check, index, findings, windowEntries);
}

CommandResult CheckMeshReferencesSharing(const std::string& catalogueFolder, const std::string& modsRoot,
                                         MeshCheck check, SharedMeshIndex& index, int& findings,
                                         std::size_t windowEntries) {
    findings = 0;
    MeshRun run = StartMeshRun(windowEntries);
    if (!MakeMeshIndex(run, catalogueFolder, index)) return CommandResult::Failed;
    return FinishMeshRun(run, catalogueFolder, modsRoot, check, index, findings);
}
