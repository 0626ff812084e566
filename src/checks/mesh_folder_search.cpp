// Opening every mesh once per searched folder costs millions of opens on a big tree, nearly all of
// them failing. Instead each searched folder is walked along the mesh paths, one listing per folder
// that both the disk and some path hold. A file is only opened when the listing shows it, and it
// must open to count; a mesh stops being looked for once it is found.
//
// The paths are sorted by their next part only below a folder that a listing showed: a value of a
// thousand parts costs a node and a table slot for each folder of it that exists, not for each part
// written. A part that names no folder on disk leaves the files below it in one list, never looked at
// again.
#include "checks/mesh_folder_search.h"

#include "app/messages.h"
#include "catalogue/text.h"
#include "location/derived_paths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::uint64_t EveryByte = 0x0101010101010101ull;
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

// Up to eight bytes as one word, zero beyond the end.
std::uint64_t Word(const char* bytes, std::size_t size) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, std::min<std::size_t>(size, 8));
    return word;
}

// Eight bytes lowered at once: "A" to "Z" only, as the names are compared.
std::uint64_t LowerWord(std::uint64_t word) {
    const std::uint64_t low = word & ~HighBits;
    const std::uint64_t fromA = low + EveryByte * (0x80 - 'A');
    const std::uint64_t pastZ = low + EveryByte * (0x80 - 'Z' - 1);
    return word | ((fromA & ~pastZ & ~word & HighBits) >> 2);
}

// The parts of the mesh paths, each under the node it follows: a folder part leads to its group, a
// file name to the first file of that name. Open addressing over (owner, name), names compared
// without regard to ASCII letter case and without lowered copies, so a listed name is looked up as
// the system gives it. The names point into the index, which outlives the search; nothing is ever
// removed.
class PathPartTable {
   public:
    void Reserve(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        slots_.assign(size, Slot{});
        used_ = 0;
    }

    static std::uint32_t Hash(int owner, std::string_view name) {
        std::uint64_t hash =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(owner)) << 32) ^ name.size();
        for (std::size_t at = 0; at < name.size(); at += 8) {
            hash = (hash << 5 | hash >> 59) ^ LowerWord(Word(name.data() + at, name.size() - at));
            hash *= 0x9E3779B97F4A7C15ull;
        }
        hash *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(hash >> 32);
    }

    // Starts fetching the slot a lookup of the hash begins at.
    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&slots_[hash & Mask()]); }

    // The value under the key of the hash, or -1.
    int Find(int owner, std::string_view name, std::uint32_t hash) const {
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = slots_[i];
            if (slot.value < 0) return -1;
            if (slot.hash == hash && Same(slot, owner, name)) return slot.value;
        }
    }

    // The value under the key, set to value first when the key is new.
    int& FindOrAdd(int owner, std::string_view name, int value) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        return FindOrAdd(owner, name, value, Hash(owner, name));
    }

   private:
    int& FindOrAdd(int owner, std::string_view name, int value, std::uint32_t hash) {
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            Slot& slot = slots_[i];
            if (slot.value < 0) {
                slot = {name.data(), static_cast<std::uint32_t>(name.size()), hash, owner, value};
                ++used_;
                return slot.value;
            }
            if (slot.hash == hash && Same(slot, owner, name)) return slot.value;
        }
    }

    struct Slot {
        const char* name = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
        int owner = 0;
        int value = -1;  // -1: empty
    };

    std::size_t Mask() const { return slots_.size() - 1; }

    static bool Same(const Slot& slot, int owner, std::string_view name) {
        if (slot.owner != owner || slot.size != name.size()) return false;
        for (std::size_t at = 0; at < name.size(); at += 8)
            if (LowerWord(Word(slot.name + at, name.size() - at)) !=
                LowerWord(Word(name.data() + at, name.size() - at)))
                return false;
        return true;
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        Reserve(std::max<std::size_t>(old.size(), 16));
        for (const Slot& slot : old)
            if (slot.value >= 0)
                FindOrAdd(slot.owner, std::string_view(slot.name, slot.size), slot.value, slot.hash);
    }

    std::vector<Slot> slots_ = std::vector<Slot>(16);
    std::size_t used_ = 0;
};

// One mesh value, as written.
struct MeshFile {
    std::string_view value;
    std::size_t rest = 0;  // where the part of the value below its node begins
    int node = -1;         // the deepest folder node of its path so far; -1 when no listing can judge it
    int next = -1;         // the next file of the list it is in: below a node and not yet sorted, in a
                           // group, or of one name (in lowered form) in its node
    int sameAs = -1;       // another file of the same value byte for byte, which is searched for it
    bool found = false;
};

// An index field that names a file, in the order of the index; small, as there is one for every field.
struct MeshRef {
    std::uint32_t entry = 0;  // a window holds far fewer
    std::uint8_t slot = 0;    // in MeshSlots
    int file = 0;
};

// A folder that a listing showed on some value's path.
struct PathNode {
    int parent = -1;
    int pending = 0;    // files below not yet found
    int unsorted = -1;  // the first file below whose next part is not yet looked up
};

// The files below a node whose next part names one folder, in any letter case; node once a listing
// showed that folder.
struct FolderGroup {
    int files = -1;
    int node = -1;
};

// Owners in the part table: the groups of a node's subfolders are under the node, its files under
// FilesOf(node).
int FilesOf(int node) { return -1 - node; }

struct MeshPathPlan {
    std::vector<PathNode> nodes;  // node 0 is the mod folder itself
    std::vector<FolderGroup> groups;
    std::vector<MeshFile> files;
    std::vector<MeshRef> refs;
    PathPartTable parts;
    std::vector<int> unjudged;  // opened in every searched folder until found
    std::string path;           // the path opened last, kept for its capacity
};

// Whether a listing can show that the name is absent. Windows opens other spellings of these: the
// empty name of a doubled "\", "." and "..", trailing dots and blanks, short names, streams,
// wildcards, and letters beyond ASCII whose case it folds.
bool ListingDecides(std::string_view name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    for (char c : name) {
        switch (c) {
            case '~':
            case ':':
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
            case '|':
                return false;
            default:
                if (static_cast<unsigned char>(c) >= 0x80) return false;
        }
    }
    return true;
}

bool PathListingDecides(std::string_view value) {
    for (std::size_t start = 0;;) {
        std::size_t slash = value.find('\\', start);
        if (!ListingDecides(value.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// The file of a value, made when it is new. A value a listing can judge waits below the mod folder
// to be sorted; one it cannot is opened in every searched folder, once for all its equals.
int FileOf(MeshPathPlan& plan, std::string_view value,
           std::unordered_map<std::string_view, int>& unjudgedFiles) {
    const int added = static_cast<int>(plan.files.size());
    if (!PathListingDecides(value)) {
        auto [it, fresh] = unjudgedFiles.try_emplace(value, added);
        if (!fresh) return it->second;
        plan.files.push_back({value});
        plan.unjudged.push_back(added);
        return added;
    }
    plan.files.push_back({value, 0, 0, plan.nodes[0].unsorted});
    plan.nodes[0].unsorted = added;
    ++plan.nodes[0].pending;
    return added;
}

// The files below the node, each put in the group of its next folder or under its name in the node.
// A value equal byte for byte to one there already is searched by that one.
void SortBelow(MeshPathPlan& plan, int node) {
    for (int fileIndex = std::exchange(plan.nodes[node].unsorted, -1); fileIndex >= 0;) {
        MeshFile& file = plan.files[fileIndex];
        const int next = file.next;
        const std::string_view rest = file.value.substr(file.rest);
        const std::size_t slash = rest.find('\\');
        if (slash != std::string_view::npos) {
            const int fresh = static_cast<int>(plan.groups.size());
            const int group = plan.parts.FindOrAdd(node, rest.substr(0, slash), fresh);
            if (group == fresh) plan.groups.push_back({});
            file.rest += slash + 1;
            file.next = std::exchange(plan.groups[group].files, fileIndex);
        } else {
            int& first = plan.parts.FindOrAdd(FilesOf(node), rest, -1);
            int same = first;
            while (same >= 0 && plan.files[same].value != file.value) same = plan.files[same].next;
            if (same < 0) {
                file.next = std::exchange(first, fileIndex);
            } else {
                file.sameAs = same;
                for (int up = node; up >= 0; up = plan.nodes[up].parent) --plan.nodes[up].pending;
            }
        }
        fileIndex = next;
    }
}

// The node of a group's folder, made when a listing first shows it: its files move down to it.
int NodeOf(MeshPathPlan& plan, int parent, int group) {
    if (plan.groups[group].node >= 0) return plan.groups[group].node;
    const int node = static_cast<int>(plan.nodes.size());
    PathNode made{parent, 0, std::exchange(plan.groups[group].files, -1)};
    for (int file = made.unsorted; file >= 0; file = plan.files[file].next) {
        plan.files[file].node = node;
        ++made.pending;
    }
    plan.nodes.push_back(made);
    plan.groups[group].node = node;
    return node;
}

// The set meshes not yet found of the entries that have a title.
void PlanMeshPaths(const std::vector<MeshIndexEntry>& index, MeshPathPlan& plan) {
    plan.nodes.push_back({});
    plan.parts.Reserve(index.size() / 2);
    // Room for every field at once: only the pages written are ever touched, and nothing is moved.
    plan.refs.reserve(index.size() * std::size(MeshSlots));
    plan.files.reserve(index.size() * std::size(MeshSlots));
    std::unordered_map<std::string_view, int> unjudgedFiles;
    for (std::size_t entry = 0; entry < index.size(); ++entry) {
        if (index[entry].title.empty()) continue;
        for (std::uint8_t slot = 0; slot < std::size(MeshSlots); ++slot) {
            std::string_view value = index[entry].*MeshSlots[slot].value;
            // A value ending in "\" names a folder, never a mesh file.
            if (value.empty() || value.back() == '\\' || index[entry].*MeshSlots[slot].found) continue;
            plan.refs.push_back(
                {static_cast<std::uint32_t>(entry), slot, FileOf(plan, value, unjudgedFiles)});
        }
    }
}

// Found flags are set once the search is over, in the order of the index.
void MarkFound(const MeshPathPlan& plan, std::vector<MeshIndexEntry>& index) {
    for (const MeshRef& ref : plan.refs) {
        const MeshFile& file = plan.files[ref.file];
        if (file.found || (file.sameAs >= 0 && plan.files[file.sameAs].found))
            index[ref.entry].*(MeshSlots[ref.slot].found) = true;
    }
}

void TryFile(MeshPathPlan& plan, int fileIndex, const std::string& modFolder) {
    MeshFile& file = plan.files[fileIndex];
    if (file.found) return;
    plan.path.assign(modFolder).append(file.value);
    Handle opened = OpenForReading(plan.path);
    if (opened == 0) return;
    CloseFile(opened);
    file.found = true;
    for (int up = file.node; up >= 0; up = plan.nodes[up].parent) --plan.nodes[up].pending;
}

// folder ends in "\" and is listed in entries; it stands for the node.
void WalkFolder(MeshPathPlan& plan, int node, std::string& folder, const std::vector<FolderEntry>& entries,
                const std::string& modFolder) {
    SortBelow(plan, node);
    // The table slots of all the names are fetched together before the first is looked at.
    std::vector<std::uint32_t> hashes(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        hashes[i] = PathPartTable::Hash(entries[i].isFolder ? node : FilesOf(node), entries[i].name);
        plan.parts.Prefetch(hashes[i]);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FolderEntry& entry = entries[i];
        if (plan.nodes[node].pending == 0) return;
        if (!entry.isFolder) {
            for (int file = plan.parts.Find(FilesOf(node), entry.name, hashes[i]); file >= 0;
                 file = plan.files[file].next)
                TryFile(plan, file, modFolder);
            continue;
        }
        const int group = plan.parts.Find(node, entry.name, hashes[i]);
        if (group < 0) continue;
        const int child = NodeOf(plan, node, group);
        if (plan.nodes[child].pending == 0) continue;
        const std::size_t length = folder.size();
        folder.append(entry.name).append("\\*.*");
        std::vector<FolderEntry> belowEntries;
        bool listed = ListFolder(folder, belowEntries);
        folder.resize(folder.size() - 3);
        if (listed) WalkFolder(plan, child, folder, belowEntries, modFolder);
        folder.resize(length);
    }
}

}  // namespace

std::string ShownModsRoot(const std::string& modsRoot) {
    std::size_t mods = FirstModsAt(modsRoot);
    return "...\\" + modsRoot.substr(mods == std::string::npos ? 0 : mods);
}

void CountVisits(VisitCounter& counter, std::size_t visits, Handle bar) {
    const int moveAt = 5000;
    while (visits >= static_cast<std::size_t>(moveAt - counter.visits)) {
        visits -= static_cast<std::size_t>(moveAt - counter.visits);
        counter.barPosition = counter.barPosition == 35 ? 1 : counter.barPosition + 1;
        SetProgressBarPosition(bar, counter.barPosition);
        counter.visits = 1;
    }
    counter.visits += static_cast<int>(visits);
}

void SearchModMeshFolders(std::vector<MeshIndexEntry>& index, const std::string& modsRoot, Handle bar,
                          VisitCounter& counter, const LineSink& showFolder) {
    MeshPathPlan plan;
    PlanMeshPaths(index, plan);
    const std::string shown = ShownModsRoot(modsRoot);
    std::vector<FolderEntry> mods;
    if (!ListFolder(modsRoot + "*.*", mods)) return;
    std::string folder;
    std::vector<FolderEntry> inMod;
    for (const FolderEntry& mod : mods) {
        DrainPendingEvents();
        if (!mod.isFolder) continue;
        const std::string modFolder = modsRoot + mod.name + "\\";
        if (!ListFolder(modFolder + "*.*", inMod)) continue;
        for (const FolderEntry& meshFolder : inMod) {
            if (!meshFolder.isFolder || LowerCopy(meshFolder.name) != "3do") continue;
            DrainPendingEvents();
            if (showFolder) showFolder("Check: " + shown + mod.name + "\\3do");
            for (int file : plan.unjudged) TryFile(plan, file, modFolder);
            folder = modFolder;
            WalkFolder(plan, 0, folder, inMod, modFolder);
            CountVisits(counter, index.size(), bar);
        }
    }
    MarkFound(plan, index);
}
