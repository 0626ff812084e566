// static.ini, as the readers see it:
//
//   [***]
//   Title House
//   (0)
//   [buildings.House$Kiosk]
//   Mesh          3do/Buildings/Kiosk/mono.sim
//
// Bytes in, bytes out: no decoding and no limit on a line's length.
#include "catalogue/catalogue_reader.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

LineReader::LineReader(LineReader&& other) noexcept { *this = std::move(other); }

LineReader& LineReader::operator=(LineReader&& other) noexcept {
    std::swap(held_, other.held_);
    std::swap(file_, other.file_);
    std::swap(buffer_, other.buffer_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(blockSize_, other.blockSize_);
    std::swap(ended_, other.ended_);
    std::swap(readFailed_, other.readFailed_);
    std::swap(failure_, other.failure_);
    std::swap(position_, other.position_);
    std::swap(lines_, other.lines_);
    std::swap(shared_, other.shared_);
    return *this;
}

LineReader::~LineReader() {
    if (file_ != 0) CloseFile(file_);
    std::free(buffer_);
}

LineReader LinesOf(const std::string& bytes) {
    LineReader reader;
    reader.held_ = &bytes;
    return reader;
}

LineReader LinesOfFile(Handle file, std::size_t blockSize) {
    LineReader reader;
    reader.file_ = file;
    reader.blockSize_ = blockSize;
    return reader;
}

std::size_t LineReader::DropBefore(std::size_t keepFrom) {
    if (keepFrom == 0) return 0;
    std::memmove(buffer_, buffer_ + keepFrom, size_ - keepFrom + 1);  // with the NUL after them
    size_ -= keepFrom;
    position_ -= keepFrom;
    return keepFrom;
}

// Room doubles by realloc, which on Linux moves a large block's pages instead of copying them; room
// not yet read into is never touched, so it takes no memory.
void LineReader::Resize(std::size_t room) {
    char* moved = static_cast<char*>(std::realloc(buffer_, room));
    if (moved == nullptr) throw std::bad_alloc();
    buffer_ = moved;
    capacity_ = room;
}

// Reads one block at a time, so that no more than a block comes in past the line being read. What
// is kept moves to the front only when bytes before it are dropped: a long line moves once, when
// the block that begins it runs out, and then grows where it is.
bool LineReader::ReadOn(std::size_t keepFrom, std::size_t& dropped) {
    dropped = 0;
    if (file_ == 0 || ended_) return false;
    dropped = DropBefore(keepFrom);
    const std::size_t needed = size_ + blockSize_ + 1;  // and the NUL that ends every scan
    if (needed > capacity_) Resize(std::max(needed, 2 * capacity_));
    std::size_t got = ReadBytes(file_, buffer_ + size_, blockSize_);
    size_ += got;
    buffer_[size_] = '\0';
    if (got > 0) return true;
    ended_ = true;
    failure_ = FailureOf(file_);
    readFailed_ = static_cast<bool>(failure_);
    return false;
}

std::string_view LineReader::Ahead(std::size_t count) {
    std::size_t dropped = 0;
    while (Size() - position_ < count && ReadOn(position_, dropped)) {
    }
    return std::string_view(Data() + position_, Size() - position_);
}

// Text under this is copied by its keepers: sharing a block costs a fresh one.
const std::size_t LongTextBytes = 1 << 20;

// The bytes after the taken lines, at most a block, move to a fresh buffer; the old one, grown to
// hold the long line, is handed over as it is.
std::shared_ptr<char> LineReader::ShareLongText(std::string_view text) {
    if (text.size() < LongTextBytes) return nullptr;
    std::erase_if(shared_, [](const SharedBlock& shared) { return shared.block.expired(); });
    for (const SharedBlock& shared : shared_)
        if (std::shared_ptr<char> block = shared.block.lock())
            if (text.data() >= block.get() && text.data() + text.size() <= shared.end) return block;
    if (file_ == 0 || buffer_ == nullptr || text.data() < buffer_ ||
        text.data() + text.size() > buffer_ + position_)
        return nullptr;
    const std::size_t rest = size_ - position_, room = rest + blockSize_ + 1;
    char* fresh = static_cast<char*>(std::malloc(room));
    if (fresh == nullptr) throw std::bad_alloc();
    std::memcpy(fresh, buffer_ + position_, rest + 1);  // with the NUL after them
    char* old = std::exchange(buffer_, fresh);
    const char* sharedEnd = old + position_;
    size_ = rest;
    capacity_ = room;
    position_ = 0;
    std::shared_ptr<char> block(old, [](char* bytes) { std::free(bytes); });
    shared_.push_back({block, sharedEnd});
    return block;
}

void KeptText::Keep(LineReader& reader, std::string_view text) {
    block_ = reader.ShareLongText(text);
    if (!block_) {
        copy_.assign(text);
        return;
    }
    shared_ = text;
    copy_ = std::string();
}

// A long line, once passed, gives its room back when the next line is taken, so that what a check
// keeps of it is not held beside the reader's copy for the rest of the read.
void LineReader::ShrinkRoom() {
    if (file_ == 0) return;
    const std::size_t needed = size_ - position_ + blockSize_ + 1;
    if (capacity_ <= 4 * needed) return;
    DropBefore(position_);
    Resize(2 * needed);
}

bool NextPhysicalLine(LineReader& reader, std::string_view& line) {
    reader.GiveBackRoom();
    std::size_t& position = reader.position_;
    std::size_t dropped = 0;
    if (position >= reader.Size() && !reader.ReadOn(position, dropped)) return false;
    // The bytes at hand, looked up again only after a read.
    const char* data = reader.Data();
    std::size_t size = reader.Size();
    auto readOn = [&](std::size_t& start, std::size_t& end) {
        const bool more = reader.ReadOn(start, dropped);
        start -= dropped;
        end -= dropped;
        data = reader.Data();
        size = reader.Size();
        return more;
    };
    std::size_t start = position, end = start;
    for (;;) {
        // strcspn stops at CR, at LF and at NUL, the three line ends, and is much faster than a loop
        // over the bytes; the NUL after the bytes stops a scan that reaches their end.
        end += std::strcspn(data + end, "\r\n");
        if (end < size || !readOn(start, end)) break;
    }
    position = end;
    if (position < size) {
        char ending = data[position++];
        // The LF of a CR LF may wait in the next block.
        if (ending == '\r' && position == size) readOn(start, end);
        if (ending == '\r' && position < size && data[position] == '\n') ++position;
    }
    line = std::string_view(data + start, end - start);
    ++reader.lines_;
    return true;
}

bool NextCatalogueLine(LineReader& reader, std::string_view& line) {
    if (!NextPhysicalLine(reader, line)) return false;
    line = TrimBlanks(line);
    return true;
}

void FeedPhysicalLines(LineReader& reader, LineConsumer consumer) {
    std::string_view physical;
    while (NextPhysicalLine(reader, physical) && consumer(reader, physical, TrimBlanks(physical))) {
    }
}

bool OpenLines(const std::string& folder, const std::string& fileName, LineReader& reader) {
    FileFailure failure;
    Handle file = MakeFolderCurrent(folder, &failure) ? OpenForReading(fileName, &failure) : 0;
    if (file == 0) {
        reader = LineReader();
        reader.failure_ = failure;
        return false;
    }
    reader = LinesOfFile(file);
    return true;
}

std::string_view SectionNameByBracket(std::string_view header) {
    if (header.empty()) return {};
    std::size_t bracket = header.find(']', 1);
    return header.substr(1, bracket == std::string_view::npos ? std::string_view::npos : bracket - 1);
}

std::string_view SectionNameByEnds(std::string_view header) {
    if (header.size() < 2) return {};
    return header.substr(1, header.size() - 2);
}

// A header without "$" gives the whole line less its last character.
std::string_view ObjectNameOf(std::string_view header) {
    std::size_t dollar = header.find('$');
    std::size_t start = dollar == std::string_view::npos ? 0 : dollar + 1;
    std::size_t next = header.find('$', start);
    std::string_view name =
        header.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    if (!name.empty()) name.remove_suffix(1);
    return name;
}
