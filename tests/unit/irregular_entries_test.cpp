/*
 * Tests the irregular-entries check's line judging: which accepted prefix a catalogue line begins
 * with, and how JudgeCatalogueLines hands each line to a callback with the object number reached
 * so far. It can also hand over the regular lines.
 */
#include "checks/irregular_entries.h"

#include "test_support.h"

// An empty expected prefix means the line is irregular. Matching is case sensitive and a leading
// tab spoils it ("mesh", "\tMesh"). "Titles" still matches "Title". "[***] Trees" gets "[***] "
// while "[***]" falls back to "[*".
TEST(IrregularEntries, FirstMatchingPrefixAcceptsALine) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/--- ruler", "/---"}, {"//---", "/"}, {"/", "/"}, {"[_wood]", "[_"}, {"Titles", "Title"},
        {"[buildings.House$K]", "[buildings.House$"}, {"MeshLive 3do/a.sim", "Mesh"}, {"Body Wood", "Body"},
        {"Panzer 1", "Panzer"}, {"equals A", "equals"}, {"AddHeightLive 1", "AddHeightLive"},
        {"AddHeightDead 2", "AddHeightDead"}, {"AlignToLand 1", "AlignToLand"}, {"[***] Trees", "[***] "},
        {"[***]", "[*"}, {"Ignore", "Ignore"}, {"PAlign 0", "PAlign"}, {"(12)", "("}, {"[airfield]", "[air"},
        {"[buildings.Plate$R]", "[buildings.Plate$"}, {"[buildings.Furniture$C]", "[buildings.Furniture$"},
        {"[buildings.Mountain$F]", "[buildings.Mountain$"}, {"mesh 3do/x.sim", ""}, {"\tMesh 3do/x.sim", ""},
        {"[Buildings.House$K]", ""}, {"[buildings.Tree$T]", ""}, {"[Airfield]", ""}, {"Tree", ""}, {"", ""}};
    for (const auto& [line, prefix] : cases) EXPECT_EQ(RegularLinePrefixOf(line), prefix) << line;
}

// Five characters open an entry here: "[bui" alone does not.
TEST(IrregularEntries, IrregularLinesCountBuilLinesAndSkipEmptyOnes) {
    // "Wobble 0" comes before any entry, so its number is 0. The blank-only and empty lines are
    // never reported. "[buildings.Tree$B]" is irregular yet raises the number to 2. The last line
    // "L" has no CRLF and is still judged.
    const std::string catalogue =
        "Wobble 0\r\n   \r\n// c\r\n[buildings.House$A]\r\nTitle A\r\nColour red\r\n\r\n"
        "[buildings.Tree$B]\r\n\tMesh x\r\n[buiX]\r\nL";
    auto judged = [&](bool keepRegular) {
        Strings lines;
        LineReader reader = LinesOf(catalogue);
        JudgeCatalogueLines(reader, keepRegular, [&](const JudgedLine& j) {
            lines.push_back(Joined({std::to_string(j.objectNumber), j.prefix, j.line}));
        });
        return lines;
    };
    const Strings irregular = {"0||Wobble 0", "1||Colour red", "2||[buildings.Tree$B]", "2||\tMesh x",
                               "2||[buiX]", "2||L"};
    // Without keepRegular only irregular lines, those with an empty prefix, reach the callback.
    EXPECT_EQ(judged(false), irregular);
    EXPECT_EQ(judged(true),
              Strings({irregular[0], "0|/|// c", "1|[buildings.House$|[buildings.House$A]", "1|Title|Title A",
                       irregular[1], irregular[2], irregular[3], irregular[4], irregular[5]}));
    // The lead is built from the object number alone.
    EXPECT_EQ(IrregularEntryLead({7, "", "Colour red"}), "Irregular entry towards object 7: ");
}
