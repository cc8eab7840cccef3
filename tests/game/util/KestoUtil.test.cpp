/*
 * Checks the helpers for nicknames, shuffling, distances and delimited text against small tables
 * of inputs and expected results. Random draws come from a scripted list where the exact swaps
 * matter, and from a seeded generator where just the contents are compared. The tests share no
 * state, so they can run in any order.
 */
#include "game/util/KestoUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/util/TextFields.h"

namespace {

using petalia::KestoUtil;

TEST(KestoUtil, NicknameTest) {
    struct Case {
        const char* text;
        int answer;
    };
    // Answer 1 means the name is accepted, 2 that it is refused. Hangul syllables, compatibility
    // letters and ASCII letters and digits pass; one foreign character anywhere refuses the whole
    // name, as "a😀" shows.
    const Case cases[] = {
        {"김철수", 1},
        {"가힣", 1},                    // first and last Hangul syllable
        {"ㄱㅎㅏㆎ", 1},                // compatibility letters up to U+318E
        {"\xE3\x84\xB0", 2},            // U+3130, just before the compatibility letters
        {"\xE3\x86\x8F", 2},            // U+318F, just after them
        {"\xED\x9E\xA4", 2},            // U+D7A4, just after the syllables
        {"\xEA\xB0\x80\xE1\x84\x80", 2},  // a conjoining jamo (U+1100) after a syllable
        {"LumiAZaz", 1},
        {"0129", 1},
        {"꽃집Shop7", 1},
        {"", 2},
        {" ", 2},
        {"a b", 2},
        {"a_b", 2},
        {"abc!", 2},
        {"é", 2},
        {"Ａ", 2},                      // full-width Latin
        {"😀", 2},
        {"a😀", 2},
        {"\xFF", 2},                    // not UTF-8 at all
        {"\xEA\xB0", 2},                // a cut-off syllable
    };
    for (const Case& c : cases) EXPECT_EQ(KestoUtil::h_check(c.text), c.answer) << '"' << c.text << '"';
}

TEST(KestoUtil, ShuffleSwapsDrawnPairsOncePerElement) {
    // Three swaps of three elements: (0,2), (1,1), (1,0).
    engine::ScriptedRandom random({0.0, 0.9, 0.5, 0.5, 0.4, 0.0, 0.77});
    // An index is a draw times three, rounded down: 0.0 and 0.9 give 0 and 2, 0.5 gives 1, 0.4
    // gives 1. The list turns from a,b,c into c,b,a, stays so for (1,1), then becomes b,c,a.
    std::vector<std::string> list{"a", "b", "c"};
    KestoUtil::shuffle(list, random);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "c", "a"}));
    // Two draws for each of three swaps use six of the seven numbers; 0.77 is left over.
    EXPECT_EQ(random.remaining(), 1u);

    std::vector<int> empty;
    KestoUtil::shuffle(empty, random);
    EXPECT_EQ(random.remaining(), 1u);
}

TEST(KestoUtil, ShuffleKeepsEveryElement) {
    engine::DefaultRandom random(7);
    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) list[static_cast<std::size_t>(i)] = i;
    const std::vector<int> original = list;
    KestoUtil::shuffle(list, random);
    // A shuffle may by chance give back the same order; the fixed seed keeps this check
    // repeatable.
    EXPECT_NE(list, original);
    // Sorting undoes the new order, so equality proves that no element was lost or doubled.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, original);
}

TEST(KestoUtil, DistanceIsRoundedDown) {
    struct Case {
        double x1, y1, x2, y2;
        int distance;
    };
    // The root of 2 (1.41) becomes 1, the root of 8 (2.83) becomes 2, and 0.99 becomes 0.
    const Case cases[] = {
        {0, 0, 3, 4, 5}, {2, 2, 2, 2, 0}, {0, 0, 1, 1, 1}, {5, 2, 2, 6, 5}, {0, 0, -2, -2, 2}, {0, 0, 0, 0.99, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KestoUtil::getDistant(c.x1, c.y1, c.x2, c.y2), c.distance)
            << c.x1 << ',' << c.y1 << " to " << c.x2 << ',' << c.y2;
    }
}

TEST(TextFields, SplitKeepsEveryPieceAndNumbersReadStrictly) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(petalia::splitFields("", ','), Pieces{""});
    // Empty pieces are kept so that a field's position in the text still tells which field it is.
    EXPECT_EQ(petalia::splitFields("a,,b,", ','), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(petalia::splitFields("@", '@'), (Pieces{"", ""}));

    struct Case {
        const char* field;
        int value;
    };
    // A stray sign, space or letter gives 0 for the whole field, and so does a number outside the
    // range of int.
    const Case cases[] = {
        {"42", 42}, {"-42", -42}, {"007", 7}, {"", 0}, {"-", 0}, {"+4", 0}, {" 4", 0}, {"4 ", 0},
        {"4x", 0}, {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(petalia::readWholeNumber(c.field), c.value) << '"' << c.field << '"';
}

}  // namespace
