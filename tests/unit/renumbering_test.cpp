#include "rewrite/renumbering.h"

#include "app/app_state.h"
#include "app/progress_list.h"
#include "test_support.h"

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
            ScriptedPushPending([&] {
                shownWhenTaken.push_back(ProgressLines().size());
                return Event();
            });
        EXPECT_EQ(RenumberCatalogue(CatalogueFolder, numbering), CommandResult::Done);
        using Sizes = std::vector<std::size_t>;
        EXPECT_EQ(shownWhenTaken, (numbering == Numbering::Denumber ? Sizes{0, 2, 3} : Sizes{0, 2, 3, 5}));
    }
}
