/*
 * Copies text into blocks that never reallocate, or adopts the reader's shared block, so returned
 * views last as long as the store.
 */
#include "catalogue/text_store.h"

#include <algorithm>

std::string_view TextStore::Keep(std::string_view text, char from, char to) {
    const std::size_t blockSize = 1 << 20;
    // A new block replaces growing a full one, keeping earlier views valid; the deque adds it
    // without moving the others.
    if (blocks_.empty() || blocks_.back().size() + text.size() > blocks_.back().capacity()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(blockSize, text.size()));
    }
    std::string& block = blocks_.back();
    std::size_t at = block.size();
    block.append(text);
    if (from != to) std::replace(block.begin() + static_cast<std::ptrdiff_t>(at), block.end(), from, to);
    return std::string_view(block).substr(at, text.size());
}

std::string_view TextStore::Keep(LineReader& reader, std::string_view text, char from, char to) {
    std::shared_ptr<char> block = reader.ShareLongText(text);
    // Turning bytes in a block another owner also holds would change its text, so a copy is made
    // instead.
    if (!block || (from != to && block.use_count() > 1)) return Keep(text, from, to);
    char* kept = block.get() + (text.data() - block.get());
    std::replace(kept, kept + text.size(), from, to);
    shared_.push_back(std::move(block));
    return text;
}
