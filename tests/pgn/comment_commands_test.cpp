// The "[%...]" commands of comments: clocks, evaluations and marks read (badly formed ones
// left out), the text shown without them, and an edited text given its commands back.
#include "pgn/comment_commands.h"

#include <gtest/gtest.h>

namespace pgn {
namespace {

TEST(CommentCommandsTest, ClocksEvaluationsAndMarksAreRead) {
    const CommentCommands c = ReadCommentCommands(
        " [%eval 0.17] [%clk 0:02:30] [%emt 0:00:05.2] [%csl Ga4,Rb5, Yh8] [%cal Ge2e4,bd1d8] ");
    EXPECT_EQ(c.clock, "0:02:30");
    EXPECT_EQ(c.elapsed, "0:00:05.2");
    EXPECT_EQ(c.eval, "0.17");
    const auto sq = [](const char* name) { return *position::Square::FromName(name); };
    const std::vector<CommentMark> squares = {{'G', sq("a4"), std::nullopt},
                                              {'R', sq("b5"), std::nullopt},
                                              {'Y', sq("h8"), std::nullopt}};
    const std::vector<CommentMark> arrows = {{'G', sq("e2"), sq("e4")}, {'B', sq("d1"), sq("d8")}};
    EXPECT_EQ(c.squares, squares);
    EXPECT_EQ(c.arrows, arrows);
}

TEST(CommentCommandsTest, EachKindOfArgumentIsChecked) {
    const struct {
        const char* comment;
        std::string clock, eval;
        std::size_t squares;
    } cases[] = {
        {"[%eval #3]", "", "#3", 0},
        {"[%eval #-2] [%eval -1.05]", "", "-1.05", 0},  // the later one wins
        {"[%eval 0.31,22]", "", "0.31", 0},            // a depth after the value
        {"[%eval soon] [%eval 1.] [%eval #1.5]", "", "", 0},
        {"[%clk 1:05:00] [%clk 12:00]", "12:00", "", 0},
        {"[%clk soon] [%clk 1:2:3:4] [%clk :30]", "", "", 0},
        {"[%csl Xa4,Gi9,Ga,Ga44,Rh1]", "", "", 1},  // only Rh1 reads as a square
        {"[%clk 0:01:00 no bracket", "", "", 0},    // no "]": plain text
        {"plain words [with brackets] and 100%", "", "", 0},
    };
    for (const auto& c : cases) {
        const CommentCommands read = ReadCommentCommands(c.comment);
        EXPECT_EQ(read.clock, c.clock) << c.comment;
        EXPECT_EQ(read.eval, c.eval) << c.comment;
        EXPECT_EQ(read.squares.size(), c.squares) << c.comment;
    }
}

TEST(CommentCommandsTest, TheShownTextLeavesTheCommandsOut) {
    const std::pair<const char*, const char*> cases[] = {
        {" [%clk 0:02:30] ", ""},
        {"[%eval 0.17] [%clk 0:00:30] Nice", "Nice"},
        {"Good move [%clk 1:00:00]", "Good move"},
        {"Nice [%cal Ge2e4] idea", "Nice idea"},
        {"  no commands here  ", "  no commands here  "},  // as it is
        {"[%clk 0:01:00 never closed", "[%clk 0:01:00 never closed"},
    };
    for (const auto& [comment, shown] : cases) EXPECT_EQ(CommentWithoutCommands(comment), shown) << comment;
    EXPECT_FALSE(HasCommentCommands("plain [text]"));
    EXPECT_TRUE(HasCommentCommands("[%clk 0:00:01]"));
}

TEST(CommentCommandsTest, AnEditedTextGetsItsCommandsBack) {
    const struct {
        const char* original;
        const char* shown;
        const char* comment;
    } cases[] = {
        {" [%eval 0.17] [%clk 0:02:30] ", "A fine move", "[%eval 0.17] [%clk 0:02:30] A fine move"},
        {"Good [%clk 1:00:00]", "Better", "Better [%clk 1:00:00]"},
        {" [%clk 0:02:30] Old", "", "[%clk 0:02:30]"},  // the text emptied: the commands stay
        {"Nice [%cal Ge2e4] idea", "Nice idea", "Nice [%cal Ge2e4] idea"},  // unchanged: as it was
        {"plain", "edited", "edited"},
    };
    for (const auto& c : cases) {
        const std::string comment = CommentWithCommands(c.original, c.shown);
        EXPECT_EQ(comment, c.comment) << c.original;
        // What is shown of the new comment is what was typed, and its commands are the old ones.
        EXPECT_EQ(CommentWithoutCommands(comment), c.shown) << c.original;
        EXPECT_EQ(ReadCommentCommands(comment), ReadCommentCommands(c.original)) << c.original;
    }
    // A comment of commands only, its shown text left empty, stays byte for byte.
    EXPECT_EQ(CommentWithCommands(" [%clk 0:02:30] ", CommentWithoutCommands(" [%clk 0:02:30] ")),
              " [%clk 0:02:30] ");
}

}  // namespace
}  // namespace pgn
