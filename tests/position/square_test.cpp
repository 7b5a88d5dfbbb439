// Square numbers, their files and ranks, and their names both ways.
#include "position/square.h"

#include <gtest/gtest.h>

namespace position {
namespace {

// Numbers run from a8 along each rank down to h1, so the index is file + 8 * (8 - rank), with
// files counted from 0: e4 is 4 + 8 * 4 = 36.
TEST(SquareTest, NumberFileRankAndName) {
    struct Case {
        int index;
        int file;
        int rank;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 8, "a8"},  {7, 7, 8, "h8"},  {56, 0, 1, "a1"}, {63, 7, 1, "h1"},
        {36, 4, 4, "e4"}, {60, 4, 1, "e1"}, {11, 3, 7, "d7"},
    };
    for (const Case& c : cases) {
        const Square s(c.index);
        EXPECT_EQ(s.File(), c.file) << c.name;
        EXPECT_EQ(s.Rank(), c.rank) << c.name;
        EXPECT_EQ(s.Name(), c.name);
        // At has to undo File and Rank, so a row also fails when only one direction counts the
        // ranks the wrong way round.
        EXPECT_EQ(Square::At(c.file, c.rank), s) << c.name;
    }
}

TEST(SquareTest, EveryNameReadsBackAsItsSquare) {
    for (int i = 0; i < 64; ++i) {
        const std::optional<Square> back = Square::FromName(Square(i).Name());
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(back->Index(), i);
    }
}

TEST(SquareTest, ReadsOnlyTheFirstAndLastCharacters) {
    EXPECT_EQ(Square::FromName("e44"), Square(36));
    EXPECT_EQ(Square::FromName("exd4"), Square(36));
    // In "e" the same character is first and last, and it is no rank. The last literal is split
    // because "\xE94" would be read as one hex escape.
    for (std::string_view text : {"", "e", "E4", "i4", "e9", "e0", "4e",
                                  "\xE9"
                                  "4"})
        EXPECT_FALSE(Square::FromName(text).has_value()) << text;
}

TEST(SquareTest, OffTheBoardHasNoName) {
    for (int i : {-1, 64, -99}) {
        EXPECT_FALSE(Square(i).OnBoard()) << i;
        EXPECT_EQ(Square(i).Name(), "??") << i;
    }
    EXPECT_TRUE(Square(0).OnBoard());
    EXPECT_TRUE(Square(63).OnBoard());
}

}  // namespace
}  // namespace position
