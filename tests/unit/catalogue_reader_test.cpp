/*
 * Checks how the catalogue reader splits bytes into lines and cuts names out of headers. CR, LF,
 * CR LF and NUL each end a line, and trimmed catalogue lines lose spaces but keep tabs. A file
 * read in blocks of any size must give exactly the lines the same bytes give in memory, even when
 * a read fails partway. Further tests pin which long lines, 1 MiB or more, are shared with the
 * reader's block rather than copied, how a TextStore turns text in place, how held names count
 * against a window's byte limit, and that FindLowered matches a search on a lowered copy.
 */
#include "catalogue/catalogue_reader.h"
#include "catalogue/name_table.h"
#include "catalogue/text.h"
#include "catalogue/text_store.h"

#include "test_support.h"

#include <algorithm>
#include <random>

using namespace std::string_literals;

namespace {

// Drains the reader. With trimmed set it reads through NextCatalogueLine, whose lines lose their
// surrounding spaces as CatalogueLinesLoseBlanksButKeepTabs shows; otherwise it reads raw physical
// lines.
Strings Take(LineReader& reader, bool trimmed = false) {
    std::string_view line;
    Strings lines;
    while (trimmed ? NextCatalogueLine(reader, line) : NextPhysicalLine(reader, line))
        lines.emplace_back(line);
    return lines;
}

Strings Lines(const std::string& bytes, bool trimmed = false) {
    LineReader reader = LinesOf(bytes);
    return Take(reader, trimmed);
}

// The reader is a member, so a test can still check ReadFailed or call Ahead after Open or
// FileLines return.
class FileLinesTest : public ScratchTest {
   protected:
    // Opens the reader on the bytes written to a file, read blockSize bytes at a time.
    void Open(const std::string& bytes, std::size_t blockSize = 1 << 16) {
        Write("lines.txt", bytes);
        // The file is opened by its bare name, so the scratch folder must be the current folder
        // first.
        ASSERT_TRUE(MakeFolderCurrent(Folder("")));
        reader = LinesOfFile(OpenForReading("lines.txt"), blockSize);
    }
    Strings FileLines(const std::string& bytes, std::size_t blockSize, bool trimmed = false) {
        Open(bytes, blockSize);
        return Take(reader, trimmed);
    }
    LineReader reader;
};

}  // namespace

// Each case traces the line-end rules. A final line end adds no empty line. "a\r\r\nb" gives "a",
// then an empty line closed by the CR LF, then "b". "a\n\r" gives two lines because only CR
// followed by LF counts as one end. "\0\0" gives two empty lines.
TEST(CatalogueReader, PhysicalLineEnds) {
    const struct {
        std::string bytes;
        Strings lines;
    } cases[] = {{"", {}},
                 {"a", {"a"}},
                 {"a\r\nb\r\n", {"a", "b"}},
                 {"a\rb\nc", {"a", "b", "c"}},
                 {"a\r", {"a"}},
                 {"\r\n", {""}},
                 {"a\n\nb\n", {"a", "", "b"}},
                 {"a\r\r\nb", {"a", "", "b"}},
                 {"a\n\r", {"a", ""}},
                 {"a\r\rb", {"a", "", "b"}},
                 {"a\0b\0"s, {"a", "b"}},
                 {"a\r\0b"s, {"a", "", "b"}},
                 {"\0\0"s, {"", ""}}};
    for (const auto& c : cases) {
        // PrintToString shows CRs and NULs escaped, so a failing case can be read in the test
        // output.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Lines(c.bytes), c.lines);
    }
}

TEST(CatalogueReader, CatalogueLinesLoseBlanksButKeepTabs) {
    EXPECT_EQ(Lines("  [buildings.House$A]  \r\n   \r\n\t\r\n \tMesh  x\t \r\n", true),
              Strings({"[buildings.House$A]", "", "\t", "\tMesh  x\t"}));
    // Only spaces are trimmed: the tabs at both ends survive.
    EXPECT_EQ(TrimBlanks(" \t a  b \t "), "\t a  b \t");
}

TEST(CatalogueReader, BuildingHeaders) {
    // A header must begin with the lowercase "[bui" at its very first character. Anything after
    // that is allowed, even a trailing comment.
    for (const char* line : {"[buildings.House$A]", "[bui", "[buiX]", "[buildings.Tree$B] // x"})
        EXPECT_TRUE(IsBuildingHeader(line)) << line;
    for (const char* line : {"[Buildings.House$A]", "[bu", "\t[bui", " [bui", ""})
        EXPECT_FALSE(IsBuildingHeader(line)) << line;
}

TEST(CatalogueReader, NameCuts) {
    // The three cuts disagree on damaged headers. SectionNameByEnds drops the first and last
    // character, so "[buildings.House$Kiosk] //" keeps "] /". With no '$', ObjectNameOf gives the
    // header without its last character. A bare "[" gives empty text for all three cuts.
    const struct {
        std::string header, bracket, ends, object;
    } cases[] = {
        {"[buildings.House$Kiosk]", "buildings.House$Kiosk", "buildings.House$Kiosk", "Kiosk"},
        {"[buildings.House$Kiosk] //", "buildings.House$Kiosk", "buildings.House$Kiosk] /", "Kiosk] /"},
        {"[buildings.House$Kiosk", "buildings.House$Kiosk", "buildings.House$Kios", "Kios"},
        {"[buildings.House$Ab$Cd]", "buildings.House$Ab$Cd", "buildings.House$Ab$Cd", "A"},
        {"[buildings.House]", "buildings.House", "buildings.House", "[buildings.House"},
        {"[]x]", "", "]x", "[]x"},
        {"[b", "b", "", "["},
        {"[", "", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(SectionNameByBracket(c.header), c.bracket);
        EXPECT_EQ(SectionNameByEnds(c.header), c.ends);
        EXPECT_EQ(ObjectNameOf(c.header), c.object);
    }
}

// Lines are trimmed of spaces before the header test. The indented House$B counts, while the
// tab-indented one, the commented one and "[Buildings" do not. The trailing comment is cut at the
// bracket, and an unclosed "[bui" still yields "bui".
TEST(CatalogueReader, SectionNamesOfTrimmedBuildingHeadersInFileOrder) {
    const std::string catalogue =
        "// [buildings.House$Comment]\r\n  [buildings.House$B] // moved\n\t[buildings.House$Tab]\r"
        "[Buildings.House$C]\r\n[buildings.Plate$A]\r\n[bui";
    LineReader lines = LinesOf(catalogue);
    Strings names;
    ForEachBuildingSectionName(lines, [&names](std::string_view name) { names.emplace_back(name); });
    EXPECT_EQ(names, Strings({"buildings.House$B", "buildings.Plate$A", "bui"}));
}

// Wherever the blocks cut the bytes (inside a CR LF, a long line, a run of blanks), a file gives the
// lines the same bytes give in memory.
TEST_F(FileLinesTest, BlocksCutLinesAnywhere) {
    // A fixed seed makes every round reproducible when it fails.
    std::mt19937 random(5);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\0'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 40, 'a');
        for (char& c : bytes) c = alphabet[random() % 6];
        // Every tenth round inserts a 300-byte line, far longer than any block of 1 to 7 bytes, so
        // a single line spans many blocks.
        if (round % 10 == 0) bytes.insert(random() % (bytes.size() + 1), std::string(300, 'x') + "\r");
        // Blocks this small often split a CR LF pair or a run of NULs between two reads.
        std::size_t blockSize = 1 + random() % 7;
        SCOPED_TRACE(testing::PrintToString(bytes) + " in blocks of " + std::to_string(blockSize));
        EXPECT_EQ(FileLines(bytes, blockSize), Lines(bytes));
        EXPECT_EQ(FileLines(bytes, blockSize, true), Lines(bytes, true));
        EXPECT_FALSE(reader.ReadFailed());
    }
}

TEST_F(FileLinesTest, LookingAheadTakesNoLine) {
    // With blocks of 2 bytes, Ahead(5) needs three reads. Ahead(100) runs past the end and yields
    // every byte. Neither call takes a line, so Take still starts at "ab".
    Open("ab\r\ncd\ref", 2);
    EXPECT_TRUE(reader.Ahead(5).starts_with("ab\r\nc"));
    EXPECT_EQ(reader.Ahead(100), "ab\r\ncd\ref");
    EXPECT_EQ(Take(reader), Strings({"ab", "cd", "ef"}));
}

TEST_F(FileLinesTest, AFailedReadEndsTheLinesAndIsTold) {
    SetFileFaults({.failReadName = "lines.txt", .failReadAfterBytes = 8});
    EXPECT_EQ(FileLines("line 1\nline 2\nline 3\n", 3), Strings({"line 1", "l"}));
    EXPECT_TRUE(reader.ReadFailed());
}

// A line of many blocks anywhere, with each line end or none, a CR LF cut right after it: read exactly,
// and the short lines after it too, once the reader has given back the long line's room.
TEST_F(FileLinesTest, LongLinesAcrossBlocksWithAndWithoutAFinalLineEnd) {
    const std::string longLine(5000, 'L');
    std::string shortLines;
    for (int line = 0; line < 200; ++line) shortLines.append("s").append(std::to_string(line)).append("\r\n");
    for (const std::string& ending : Strings{"", "\r\n", "\n", "\r", "\0"s}) {
        for (const std::string& bytes :
             {longLine + ending, "a\r\n" + longLine + ending,
              shortLines + longLine + "\r\n" + shortLines + longLine + ending,
              "ab" + longLine + "\r\n" + shortLines + longLine.substr(7) + ending}) {
            // Sizes 4999 and 5002 put a block edge just inside or just past the 5000-byte line,
            // splitting its end or the CR LF after it.
            for (std::size_t blockSize : {3, 16, 64, 4999, 5002, 1 << 16}) {
                SCOPED_TRACE(std::to_string(bytes.size()) + " bytes ending " +
                             testing::PrintToString(ending) + " in blocks of " + std::to_string(blockSize));
                EXPECT_EQ(FileLines(bytes, blockSize), Lines(bytes));
            }
        }
    }
}

// Lines kept past their taking: a long one keeps the very bytes the reader gave, a short one a copy, and
// the lines after a shared one are read on from a fresh block.
TEST_F(FileLinesTest, KeptLinesShareOnlyALongLinesBytes) {
    const std::string longLine(1536 << 10, 'L'), other(1536 << 10, 'M');
    for (const std::string& bytes :
         {longLine, "a\r\n" + longLine + "\r\nb\r\n" + other + "\n" + longLine + "\r",
          "ab\r\n" + longLine.substr(3) + "\r\n" + other + "\r\nc"}) {
        for (std::size_t blockSize : {64, 5000, 1 << 16}) {
            SCOPED_TRACE(std::to_string(bytes.size()) + " bytes in blocks of " + std::to_string(blockSize));
            Open(bytes, blockSize);
            std::vector<KeptText> kept;
            std::string_view line;
            while (NextPhysicalLine(reader, line)) {
                kept.emplace_back(reader, line);
                // Equal data pointers mean the kept text shares the reader's bytes. That must hold
                // exactly for lines of at least 1 << 20 bytes; shorter ones, empty lines included,
                // are copies.
                EXPECT_EQ(kept.back().View().data() == line.data(), line.size() >= (1 << 20));
            }
            Strings keptLines;
            for (const KeptText& text : kept) keptLines.emplace_back(text.View());
            EXPECT_EQ(keptLines, Lines(bytes));
        }
    }
}

// A store turns a long text in the reader's block, unless another keeper shares that block: then it
// turns a copy. A further part of the same line shares the block again.
TEST_F(FileLinesTest, StoredLongTextIsTurnedInPlaceOnlyWhenNotShared) {
    const std::string value = "3do/" + std::string(1 << 20, 'v') + "/x.sim";
    std::string turned = value;
    std::replace(turned.begin(), turned.end(), '/', '\\');
    for (bool sharedFirst : {false, true}) {
        Open("Title\r\nMesh " + value + "\r\nafter\r\n", 4096);
        std::string_view line;
        ASSERT_TRUE(NextPhysicalLine(reader, line) && NextPhysicalLine(reader, line));
        // A default KeptText holds nothing, so whole.View() is empty unless sharedFirst.
        KeptText whole = sharedFirst ? KeptText(reader, line) : KeptText();
        TextStore store;
        std::string_view stored = store.Keep(reader, line.substr(5), '/', '\\');
        EXPECT_EQ(stored, turned);
        // The text is turned in place only while no other keeper shares the block. When whole
        // shares it, the store makes a copy and whole still sees the untouched "Mesh " text.
        EXPECT_EQ(stored.data() == line.data() + 5, !sharedFirst);
        EXPECT_EQ(whole.View(), sharedFirst ? "Mesh " + value : "");
        EXPECT_EQ(store.Keep(reader, line.substr(1)).data(), line.data() + 1);  // the line's block again
        ASSERT_TRUE(NextPhysicalLine(reader, line));
        // Reading goes on correctly after the in-place turn, so the turn did not disturb the bytes
        // that follow.
        EXPECT_EQ(line, "after");
    }
}

// Long names held in the reader's blocks count against the window's bytes as copied ones do.
TEST_F(FileLinesTest, LongHeldNamesFillTheWindow) {
    const std::string name(1 << 20, 'N');
    Open(name + "1\n" + name + "2\nshort\n");
    // A byte limit of 1.5 MiB takes the first name of 1 MiB plus one byte. A second such name
    // would make 2 MiB plus two, so it is refused, while the five-byte "short" still fits.
    HeldNames held(NameWindow{(3 << 20) / 2, 10});
    std::string_view line;
    Strings taken;
    while (NextPhysicalLine(reader, line))
        if (HoldName(held, reader, line)) taken.emplace_back(line);
    EXPECT_EQ(taken, Strings({name + "1", "short"}));
    // held.names holds exactly the accepted names, in the order they were taken.
    EXPECT_EQ(Strings(held.names.begin(), held.names.end()), taken);
}

TEST(Text, FindLoweredMatchesAsALoweredCopyWould) {
    const struct {
        std::string text, part;
    } cases[] = {{"[buildings.House$KUST]", "$kust"},
                 {"Plate", "plate"},
                 {"3D3DO/x", "3do"},
                 {"3d o", "3do"},
                 {"", "3do"},
                 {"abc", ""},
                 {"\xC4PLATE", "plate"},
                 {"pla", "plate"},
                 {"x$Suribachi$y", "$suribachi"}};
    for (const auto& c : cases)
        EXPECT_EQ(FindLowered(c.text, c.part), LowerCopy(c.text).find(c.part)) << c.text << " / " << c.part;
}
