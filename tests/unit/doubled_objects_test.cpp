/*
 * Tests how doubled section names are paired when only a window of names is held on each pass over
 * the catalogue. DoubledLines gives PairDoubledNames an opener that rewinds the same text and
 * counts passes, and a sink that checks objects arrive in index order and formats those that have
 * a later double. The first test compares this with a direct search over random names; the second
 * makes a later reopen fail.
 */
#include "checks/doubled_objects.h"

#include "test_support.h"

#include <algorithm>
#include <random>

// The pair lines of a catalogue of these section names, held `window` at a time; every header must
// reach the sink once, in order.
Strings DoubledLines(const Strings& names, NameWindow window, int& passes) {
    std::string catalogue = "[***]\r\n";
    for (const std::string& name : names)
        catalogue += "  [" + name + "]\r\nMesh 3do/x.sim\r\n[Bui" + name + "]\n";
    Strings lines;
    int expectedIndex = 0;
    passes = 0;
    Message failure;
    std::optional<DoubledWindow> first;
    long long headers = PairDoubledNames(
        [&](LineReader& reader) {
            ++passes;
            reader = LinesOf(catalogue);
            return true;
        },
        window, false, failure,
        [&](const NamedObject& object) {
            EXPECT_EQ(object.index, expectedIndex++);
            EXPECT_EQ(object.name, names[object.index]);
            // Only objects with a non-negative next become report lines, as the expected lines
            // exist only where a later equal name is found.
            if (object.next >= 0) lines.push_back(DoubledObjectLine(object));
        },
        first);
    EXPECT_EQ(headers, static_cast<long long>(names.size()));
    return lines;
}

// However small the window, the pairs are those of the plain walk over all pairs.
TEST(DoubledObjects, DoubledNamesInSmallWindowsPairAsTheWholeWalkDoes) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        // At most 39 names, each "bui" plus one to three copies of one of four letters, so doubles
        // are common; {buia, buib, buia} expects only "Double object (0) => (2): buia".
        Strings names(random() % 40);
        for (std::string& name : names)
            name = "bui" + std::string(1 + random() % 3, static_cast<char>('a' + random() % 4));
        Strings expected;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Only the first later equal name is paired, so a triple at i, j, k gives i => j and j
            // => k.
            auto next = std::find(names.begin() + static_cast<long>(i) + 1, names.end(), names[i]);
            if (next != names.end())
                expected.push_back("Double object (" + std::to_string(i) + ") => (" +
                                   std::to_string(next - names.begin()) + "): " + names[i]);
        }
        NameWindow window;
        window.names = 1 + random() % 6;
        window.nameBytes = random() % 2 ? 1 + random() % 20 : window.nameBytes;
        int passes = 0;
        EXPECT_EQ(DoubledLines(names, window, passes), expected) << "round " << round;
        // A catalogue whose names fit in the window is read once.
        const bool fit = names.size() <= window.names && window.nameBytes == NameWindow().nameBytes;
        // Names that fit expect one pass, more names than the window expect several; a shrunk byte
        // limit with few names goes unchecked.
        if (fit || names.size() > window.names) {
            EXPECT_EQ(passes > 1, !fit) << "round " << round;
        }
    }
}

TEST(DoubledObjects, DoubledNamesFailWhenALaterPassDoesNotOpen) {
    const std::string catalogue = "[buiA]\n[buiB]\n[buiA]\n";
    int passes = 0, objects = 0;
    NameWindow window{.names = 1};
    Message failure;
    std::optional<DoubledWindow> first;
    long long headers = PairDoubledNames(
        [&](LineReader& reader) {
            reader = LinesOf(catalogue);
            // Only the first open succeeds, so one object reaches the sink before the walk returns
            // -1.
            return ++passes == 1;
        },
        window, false, failure, [&](const NamedObject&) { ++objects; }, first);
    EXPECT_EQ(headers, -1);
    EXPECT_EQ(objects, 1);
}
