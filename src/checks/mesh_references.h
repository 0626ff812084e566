// The mesh reference run behind ".. wrong sim references" (mesh files that no mod's 3do folder
// holds) and ".. doubled used sims" (entries whose MeshLive and MeshDead are the same file). Both
// read the catalogue into one index of entries.
#pragma once

#include "app/command_result.h"
#include "app/progress_list.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/text_store.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Its text is kept by the index it belongs to.
struct MeshIndexEntry {
    std::string_view title;        // the title line of the entry's group; "" once excluded
    std::string_view sectionName;  // end cut of the building header
    int number = 0;                // ordinal among the headers after the first group marker
    std::string_view mesh;         // "Mesh " value from its first "3do", "/" turned into "\"; "" when unset
    std::string_view meshLive;
    std::string_view meshDead;
    bool meshFound = false;
    bool meshLiveFound = false;
    bool meshDeadFound = false;
    long long line = 0;  // the header's physical line
};

// A mesh field of an entry with its found flag, so the three can be walked in their order.
struct MeshSlot {
    std::string_view MeshIndexEntry::*value;
    bool MeshIndexEntry::*found;
};
extern const MeshSlot MeshSlots[3];  // mesh, meshLive, meshDead

// The game's own title groups, in the order in which they are excluded.
extern const std::vector<std::string> StandardTitles;

// The value of a Mesh, MeshLive or MeshDead line: from its first "3do" in any letter case to the end,
// in the line's own case, with "/" turned into "\", kept in the text. False, with the value as it
// was, when the line holds no "3do".
bool CutMeshValue(LineReader& reader, std::string_view line, TextStore& text, std::string_view& value);

// A line of output as a short lead and the mesh or name after it, so that a long one is written
// from where the index keeps it instead of being copied behind its lead.
struct SinkLine {
    SinkLine(std::string lead, std::string_view tail = {}) : lead(std::move(lead)), tail(tail) {}
    SinkLine(const char* lead) : lead(lead) {}
    std::string Joined() const { return std::string(lead).append(tail); }
    std::string lead;
    std::string_view tail;
};
using LineSink = std::function<void(const SinkLine&)>;
void AddProgressSinkLine(const SinkLine& line);

// Walks the catalogue after its first group marker: each building header with its group's title,
// and each mesh key line with the slot it sets in the entry of the header before it.
// onHeader ends the walk by returning false.
LineConsumer MeshLines(std::function<bool(LineReader&, std::string_view title, std::string_view header)> onHeader,
                       std::function<void(LineReader&, const MeshSlot& slot, std::string_view line)> onMeshLine);

// The entries of building headers after the first group marker, from the first-th on and as many
// as the limit, with the text they view.
struct MeshIndex {
    std::vector<MeshIndexEntry> entries;
    TextStore text;
    bool whole = true;  // the catalogue has no entry after them
};
// Builds the index from the lines it is given; the index must outlive the consumer.
LineConsumer MeshIndexLines(MeshIndex& index, std::size_t first = 0, std::size_t limit = SIZE_MAX);
MeshIndex BuildMeshIndex(LineReader& catalogue, std::size_t first = 0, std::size_t limit = SIZE_MAX);
// Empties the title of every entry in a standard title group; later steps pass over such entries.
// While the progress list is on, the steps go to the sink.
void ExcludeStandardTitles(std::vector<MeshIndexEntry>& index, const LineSink& add = AddProgressSinkLine);

enum class MeshCheck { MissingMeshes, SharedLiveDeadMeshes };
// Where a check's findings go: the progress list or the report's body. An output is given the
// index a window at a time: its opening lines before the first, its closing line after the last;
// reported tells whether any window gave findings.
enum class MeshOutput { ProgressList, ReportBody };
struct MeshOutputRun {
    MeshCheck check;
    MeshOutput output;
    LineSink add;
    bool reported = false;
};
void OpenMeshOutput(const MeshOutputRun& run);
void AddMeshWindow(MeshOutputRun& run, const std::vector<MeshIndexEntry>& window);
void CloseMeshOutput(const MeshOutputRun& run);

// How many entries a run holds at once, with their text and the search's plan: a catalogue with
// more is read again for every further window, and searched again.
const std::size_t MeshWindowEntries = 1 << 17;
// The whole run of one of the two checks; modsRoot ends in "\". Always writes and opens its report.
CommandResult CheckMeshReferences(const std::string& catalogueFolder, const std::string& modsRoot, MeshCheck check,
                                  std::size_t windowEntries = MeshWindowEntries);
// The index of one catalogue, made by the first check that needs it and kept for the other when it
// fits in one window: neither check reads what the other changes (the missing check sets found
// flags only).
struct SharedMeshIndex {
    bool made = false;
    MeshIndex index;
    bool readAhead = false;  // index holds the first window of MeshWindowEntries, read with other checks
    bool forASecondCheck = false;            // keeps the lines below for it
    std::vector<std::string> progressLines;  // making it gave these; the second check shows them again
};
// The same with the index of an earlier check of the run; findings is the number of missing meshes,
// or of entries whose live and dead meshes are one file.
CommandResult CheckMeshReferencesSharing(const std::string& catalogueFolder, const std::string& modsRoot,
                                         MeshCheck check, SharedMeshIndex& index, int& findings,
                                         std::size_t windowEntries = MeshWindowEntries);
