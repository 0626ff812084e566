/*
 * Open-addressed tables store only indices into a caller's name vector, which every lookup must be
 * given. NameSlot finds a name's slot or the free one to fill, and growth and first-place tables
 * build on it. HoldName keeps names within a window, in one reserved string or in the reader's
 * shared blocks.
 */
#include "catalogue/name_table.h"

#include <functional>

NameTable NameTableFor(std::size_t count) {
    // The smallest power of two from 16 up that is at least twice count: 20 names give 64 slots.
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    // The size is a power of two, so masking a hash with size - 1 wraps it like a modulo.
    return {std::vector<int>(size, -1), size - 1};
}

// Open addressing with linear probing: at most half the slots are taken, so runs stay short.
int& NameSlot(NameTable& table, const std::vector<std::string_view>& names, std::string_view name) {
    std::size_t place = std::hash<std::string_view>{}(name)&table.mask;
    while (table.slots[place] >= 0 && names[table.slots[place]] != name) place = (place + 1) & table.mask;
    return table.slots[place];
}

void GrowNameTable(NameTable& table, const std::vector<std::string_view>& names) {
    NameTable grown = NameTableFor(table.slots.size());
    for (int index : table.slots)
        if (index >= 0) NameSlot(grown, names, names[index]) = index;
    table = std::move(grown);
}

NameTable FirstPlaces(const std::vector<std::string_view>& names) {
    NameTable table = NameTableFor(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        int& slot = NameSlot(table, names, names[i]);
        // A later duplicate finds the slot taken and leaves the earliest index in place.
        if (slot < 0) slot = static_cast<int>(i);
    }
    return table;
}

HeldNames::HeldNames(NameWindow window) : limits(window) { bytes.reserve(limits.nameBytes); }

bool HoldName(HeldNames& held, LineReader& reader, std::string_view name) {
    bool full = held.names.size() == held.limits.names ||
                held.bytes.size() + held.sharedBytes + name.size() > held.bytes.capacity();
    if (full && !held.names.empty()) return false;
    if (std::shared_ptr<char> block = reader.ShareLongText(name)) {
        held.shared.push_back(std::move(block));
        held.sharedBytes += name.size();
        held.names.push_back(name);
        return true;
    }
    std::size_t at = held.bytes.size();
    held.bytes.append(name);
    held.names.push_back(std::string_view(held.bytes).substr(at));
    return true;
}

bool SkipBuildingHeaders(LineReader& catalogue, long long count) {
    std::string_view line;
    while (count > 0 && NextCatalogueLine(catalogue, line)) count -= IsBuildingHeader(line);
    return count == 0;
}
