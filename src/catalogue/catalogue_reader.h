// The shared catalogue reader and the name cuts of a building header.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The lines of bytes held in memory, or of a file read a block at a time so that a catalogue of any
// size takes no more memory than a block and its longest line. A line comes out as a view that
// holds until the next line is taken; bytes held in memory must outlive the reader.
class LineReader {
   public:
    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    LineReader(LineReader&& other) noexcept;
    LineReader& operator=(LineReader&& other) noexcept;
    ~LineReader();

    // Reads on until the bytes at hand hold at least count bytes from the current place, or the
    // file has ended; the bytes at hand from there.
    std::string_view Ahead(std::size_t count);
    // The 1-based number of the physical line taken last; 0 before the first.
    long long LineNumber() const { return lines_; }
    // Whether a read of the file failed, so that what came in is not the whole file.
    bool ReadFailed() const { return readFailed_; }
    // The open or read that failed, taken when it failed; empty while none did.
    const FileFailure& Failure() const { return failure_; }
    // The block that holds text, a part of a line already taken, when the text is long enough
    // that a copy would matter: the reader leaves the block to its sharers and reads on in a fresh
    // one. A later part of the same lines shares the same block while it is kept. Null for short
    // text and for text not read from a file, which the keeper copies.
    std::shared_ptr<char> ShareLongText(std::string_view text);

   private:
    friend LineReader LinesOf(const std::string& bytes);
    friend LineReader LinesOfFile(Handle file, std::size_t blockSize);
    friend bool NextPhysicalLine(LineReader& reader, std::string_view& line);
    friend bool OpenLines(const std::string& folder, const std::string& fileName, LineReader& reader);
    // The bytes at hand, always followed by a NUL.
    const char* Data() const { return file_ == 0 ? held_->data() : buffer_ != nullptr ? buffer_ : ""; }
    std::size_t Size() const { return file_ == 0 ? held_->size() : size_; }
    // Drops the bytes before keepFrom and reads one more block after the rest; the number of bytes
    // dropped, so that places in the bytes can follow. False at the end of the file.
    bool ReadOn(std::size_t keepFrom, std::size_t& dropped);
    // Moves the bytes from keepFrom on to the front; the number of bytes dropped.
    std::size_t DropBefore(std::size_t keepFrom);
    void Resize(std::size_t room);
    // Shrinks the room to a few blocks when it holds far more than the bytes still to be read; asked
    // for every line, so only a room grown past four blocks pays a call.
    void GiveBackRoom() {
        if (capacity_ > 4 * (blockSize_ + 1)) ShrinkRoom();
    }
    void ShrinkRoom();

    const std::string* held_ = nullptr;
    Handle file_ = 0;         // closed with the reader
    char* buffer_ = nullptr;  // from malloc, so that it grows by realloc without a second copy
    std::size_t size_ = 0, capacity_ = 0;
    std::size_t blockSize_ = 0;
    bool ended_ = false, readFailed_ = false;
    FileFailure failure_;
    std::size_t position_ = 0;
    // The blocks shared and still kept, each holding the lines before its end: keepers of one read
    // may keep a text of an earlier block after a later one was shared.
    struct SharedBlock {
        std::weak_ptr<char> block;
        const char* end = nullptr;
    };
    std::vector<SharedBlock> shared_;
    long long lines_ = 0;
};

// Text kept past the line it came from: a long one shares the reader's block, a short one is
// copied, so that a kept text costs one copy of its line at most.
class KeptText {
   public:
    KeptText() = default;
    KeptText(LineReader& reader, std::string_view text) { Keep(reader, text); }
    // Keeps the text instead of the one kept so far; a short one is copied into the room it had.
    void Keep(LineReader& reader, std::string_view text);
    std::string_view View() const { return block_ ? shared_ : std::string_view(copy_); }

   private:
    std::shared_ptr<char> block_;
    std::string_view shared_;
    std::string copy_;
};

LineReader LinesOf(const std::string& bytes);
// The lines of an open file, read blockSize bytes at a time; the reader closes it.
LineReader LinesOfFile(Handle file, std::size_t blockSize = 1 << 16);
// A line ends at CR LF, LF, CR or NUL; a CR followed by any other byte leaves that byte for the
// next line. A line end at the very end of the data makes no further empty line.
bool NextPhysicalLine(LineReader& reader, std::string_view& line);
// The next physical line less its leading and trailing blanks (tabs stay).
bool NextCatalogueLine(LineReader& reader, std::string_view& line);

// Makes the folder current and opens the file there by its bare name; false, with the reader holding
// only the reason, when it does not open.
bool OpenLines(const std::string& folder, const std::string& fileName, LineReader& reader);

// Inline: every check trims every line.
inline std::string_view TrimBlanks(std::string_view line) {
    if (line.empty() || (line.front() != ' ' && line.back() != ' ')) return line;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') + 1 - first);
}
inline bool IsBuildingHeader(std::string_view line) { return line.substr(0, 4) == "[bui"; }
std::string_view SectionNameByBracket(std::string_view header);
std::string_view SectionNameByEnds(std::string_view header);
std::string_view ObjectNameOf(std::string_view header);
// Takes the catalogue's lines one at a time, each as read and as a catalogue line; false once it needs
// no more. The lines hold until the next is taken.
using LineConsumer =
    std::function<bool(LineReader& reader, std::string_view physical, std::string_view line)>;
// Gives every line to the consumer until it takes no more or the lines end.
void FeedPhysicalLines(LineReader& reader, LineConsumer consumer);

// Gives each building header's section name by the bracket cut to the sink, in file order.
template <typename Sink>
void ForEachBuildingSectionName(LineReader& reader, Sink&& sink) {
    std::string_view line;
    while (NextCatalogueLine(reader, line))
        if (IsBuildingHeader(line)) sink(SectionNameByBracket(line));
}
