// The mesh reference run behind ".. wrong sim references" (mesh files that no mod's 3do folder
// holds) and ".. doubled used sims" (entries whose MeshLive and MeshDead are the same file). Both
// read the catalogue into one index of entries.
#pragma once

#include "app/check.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/text_store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// A line of the progress list as a short lead and the mesh or name after it, so that a long one is
// passed on from where the index keeps it instead of being copied behind its lead.
struct SinkLine {
    SinkLine(std::string lead, std::string_view tail = {}) : lead(std::move(lead)), tail(tail) {}
    SinkLine(const char* lead) : lead(lead) {}
    std::string lead;
    std::string_view tail;
};
// Where such lines go; an empty one takes none.
using LineSink = std::function<void(const SinkLine&)>;

// Walks the catalogue after its first group marker: each building header with its group's title,
// and each mesh key line with the slot it sets in the entry of the header before it.
// onHeader ends the walk by returning false.
class MeshLineWalk {
   public:
    using OnHeader = std::function<bool(LineReader&, std::string_view title, std::string_view header)>;
    using OnMeshLine = std::function<void(LineReader&, const MeshSlot& slot, std::string_view line)>;
    MeshLineWalk(OnHeader onHeader, OnMeshLine onMeshLine)
        : onHeader_(std::move(onHeader)), onMeshLine_(std::move(onMeshLine)) {}
    // A line of the catalogue, as read and trimmed; false once the walk has ended.
    bool operator()(LineReader& reader, std::string_view physical, std::string_view line) {
        return PassesOver(line) || Take(reader, physical, line);
    }
    // Markers and headers begin with "[", mesh keys with "M": most lines of a big catalogue are passed
    // over at their first byte, which the loop that reads them may ask first.
    bool PassesOver(std::string_view line) const {
        return at_ == At::Entries && (line.empty() || (line[0] != '[' && line[0] != 'M'));
    }

   private:
    bool Take(LineReader& reader, std::string_view physical, std::string_view line);
    enum class At { BeforeGroups, FirstTitle, Title, Entries };
    OnHeader onHeader_;
    OnMeshLine onMeshLine_;
    At at_ = At::BeforeGroups;
    KeptText title_;
    bool headed_ = false;  // keys before the first header belong to no entry
};

// The entries of building headers after the first group marker, from the first-th on and as many
// as the limit, with the text they view.
struct MeshIndex {
    std::vector<MeshIndexEntry> entries;
    TextStore text;
    bool whole = true;  // the catalogue has no entry after them
};
// Builds the index from the lines it is given; the index must outlive the walk.
MeshLineWalk MeshIndexLines(MeshIndex& index, std::size_t first = 0, std::size_t limit = SIZE_MAX);
MeshIndex BuildMeshIndex(LineReader& catalogue, std::size_t first = 0, std::size_t limit = SIZE_MAX);
// Empties the title of every entry in a standard title group; later steps pass over such entries.
// The steps go to the sink when there is one.
void ExcludeStandardTitles(std::vector<MeshIndexEntry>& index, const LineSink& add = {});

enum class MeshCheck { MissingMeshes, SharedLiveDeadMeshes };

// Every entry counts as visited once per searched 3do folder; the Wait window's bar shows the count.
struct VisitCounter {
    int visits = 0;
    int barPosition = 0;
};

// How many entries a run holds at once, with their text and the search's plan: a catalogue with
// more is read again for every further window, and searched again.
const std::size_t MeshWindowEntries = 1 << 17;

// The index of one catalogue, made by the first of the two checks of a run that needs it and kept for
// the other when it holds the whole catalogue: neither check reads what the other changes (the
// missing check sets found flags only).
struct SharedMeshIndex {
    MeshIndex index;
    const void* filler = nullptr;  // the check whose lines fill it
    bool made = false;             // it holds the whole catalogue, titles excluded
};

// ".. wrong sim references" (mesh files that no mod's 3do folder holds) and ".. doubled used sims"
// (entries whose MeshLive and MeshDead are the same file): a finding per missing mesh, or per entry.
// Each report stands even with nothing found.
class MeshReferences : public Check {
   public:
    MeshReferences(CheckRun& run, MeshCheck check, std::size_t windowEntries = MeshWindowEntries)
        : run_(run), check_(check), windowEntries_(windowEntries) {}
    bool Begin() override;
    bool TakeLine(LineReader& reader, std::string_view physical, std::string_view line) override;
    CheckEnd Finish(bool whole) override;

   private:
    bool Fill(LineReader& reader, std::string_view physical, std::string_view line);
    bool MakeIndex();
    CheckEnd Search();
    // The catalogue's window from the first-th entry on; false, with the user told, when it could not
    // be read whole.
    bool ReadWindow(std::size_t first, MeshIndex& window, const Message& notOpened);
    void Close();

    CheckRun& run_;
    const MeshCheck check_;
    const std::size_t windowEntries_;
    std::shared_ptr<SharedMeshIndex> shared_;  // let go once the check has finished
    std::optional<MeshLineWalk> fill_;  // fills the shared index from the run's read, when this check does
    bool readAhead_ = false;            // the shared index holds the first window of the run's read
    Handle waitWindow_ = 0;
    Handle bar_ = 0;
    VisitCounter visits_;  // counted on over the windows, so the bar moves as for one
};
