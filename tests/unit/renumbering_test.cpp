#include "rewrite/renumbering.h"

#include "output/app_state.h"
#include "output/progress_list.h"
#include "test_support.h"

TEST(Renumbering, NumberLines) {
    for (const char* line : {"(0)", "(12)", "  (3)  ", "(007)"}) EXPECT_TRUE(IsNumberLine(line)) << line;
    for (const char* line :
         {"", "()", "(a)", "(1", "1)", "(1)x", "x(1)", "\t(1)", "(1) (2)", "(-1)", "( 1)", "((1))"})
        EXPECT_FALSE(IsNumberLine(line)) << line;
}

std::string RewrittenCatalogue(const std::string& catalogue, Numbering numbering) {
    std::string text;
    LineReader reader = LinesOf(catalogue);
    RewriteCatalogue(reader, numbering, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

TEST(Renumbering, RenumberingRoundTripEndsEveryLineWithCrLf) {
    ClearAppState();
    const std::string plain =
        "// Houses\r[***]\nTitle House\r\n[buildings.House$A]\n\n  [buildings.House$Indented]\r"
        "[airfield.T]\r\n[Buildings.House$Cap]\r\n[bui\n   ";
    const std::string crLf = CrLf({"// Houses", "[***]", "Title House", "[buildings.House$A]", "",
                                   "  [buildings.House$Indented]", "[airfield.T]", "[Buildings.House$Cap]",
                                   "[bui", "   "});
    const std::string numbered =
        CrLf({"// Houses", "[***]", "Title House", "(0)", "[buildings.House$A]", "",
              "  [buildings.House$Indented]", "[airfield.T]", "[Buildings.House$Cap]", "(1)", "[bui", "   "});
    EXPECT_EQ(RewrittenCatalogue(plain, Numbering::Renumber), numbered);
    EXPECT_EQ(RewrittenCatalogue(numbered, Numbering::Renumber), numbered);
    EXPECT_EQ(RewrittenCatalogue(numbered, Numbering::Denumber), crLf);
    EXPECT_EQ(RewrittenCatalogue(plain, Numbering::Denumber), crLf);
    EXPECT_EQ(RewrittenCatalogue("(7)\n[bui\r\n  (3)  \r(0)\r\n[bui\r\n(12)", Numbering::Renumber),
              CrLf({"(0)", "[bui", "(1)", "[bui"}));
    EXPECT_EQ(RewrittenCatalogue("", Numbering::Renumber), "");
}

class RenumberingTest : public ScratchTest {};

// With the list on, one pending event goes through before each kept line of the first pass and each
// number of the second, so that the list repaints; a removed line lets none through.
TEST_F(RenumberingTest, OnePendingEventPerShownLine) {
    for (Numbering numbering : {Numbering::Denumber, Numbering::Renumber}) {
        Restart();
        UseCatalogue("A\r\n(3)\r\n[buiX]\r\nB\r\n");
        ProgressListOn = true;
        OpenProgressList();
        std::vector<std::size_t> shownWhenTaken;
        for (int i = 0; i < 10; ++i)
            HeadlessPushPending([&] {
                shownWhenTaken.push_back(ProgressLines().size());
                return Event();
            });
        EXPECT_EQ(RenumberCatalogue(CatalogueFolder, numbering), CommandResult::Done);
        using Sizes = std::vector<std::size_t>;
        EXPECT_EQ(shownWhenTaken, (numbering == Numbering::Denumber ? Sizes{0, 2, 3} : Sizes{0, 2, 3, 5}));
    }
}
