/*
 * Checks the reading of one line of engine output into optional parts, and the turning of scores
 * and speeds into display text. ParseInfoLine has two levels of failure, and the tests keep them
 * apart: a line that is not an info line gives no result, while an info line with a bad part gives
 * a result lacking that part. The ScoreText and SpeedText tests call those functions directly,
 * without parsing a line first.
 */
#include "engine/uci_info.h"

#include <gtest/gtest.h>

namespace {

using engine::ParseInfoLine;
using engine::UciScore;

TEST(ParseInfoLine, ReadsTheShownPartsAndSkipsTheRest) {
    const auto info = ParseInfoLine(
        "info depth 21 seldepth 30 multipv 1 score cp -34 lowerbound nodes 123456 nps 987654 "
        "hashfull 17 tbhits 0 time 125 pv e2e4 e7e5 g1f3 b8c6 e1g1 a7a8q");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->depth, 21);
    ASSERT_TRUE(info->score);
    EXPECT_FALSE(info->score->mate);
    EXPECT_EQ(info->score->value, -34);
    EXPECT_TRUE(info->score->bound);
    EXPECT_EQ(info->nps, 987654);
    EXPECT_EQ(info->multipv, 1);
    EXPECT_EQ(info->pv, (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6", "e1g1", "a7a8q"}));
}

TEST(ParseInfoLine, MalformedPartsAreLeftOutNotFatal) {
    struct Case {
        const char* line;
        std::optional<int> depth;
        std::optional<int> scoreValue;
        std::vector<std::string> pv;
    };
    // A bad value costs only its own part: "banana" leaves depth empty, yet the score after it is
    // still read as 12. The twenty-digit depth does not fit an int and is dropped the same way,
    // and the closing carriage return does not spoil the 5.
    const Case cases[] = {
        {"info depth banana score cp 12", std::nullopt, 12, {}},
        {"info depth 3 score mate", 3, std::nullopt, {}},
        {"info   depth\t4  frobnicate 9 score mate -2 pv", 4, -2, {}},
        // A move list ends at the first word that is not a move.
        {"info pv e2e4 e7e5 xyzzy g1f3 depth 8", 8, std::nullopt, {"e2e4", "e7e5"}},
        // Free text after "string" is never read as parts.
        {"info string depth 99 score cp 1", std::nullopt, std::nullopt, {}},
        {"info currmove e2e4 currmovenumber 1 depth 12", 12, std::nullopt, {}},
        {"info depth 99999999999999999999 score cp 5\r", std::nullopt, 5, {}},
        {"info", std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto info = ParseInfoLine(c.line);
        ASSERT_TRUE(info) << c.line;
        EXPECT_EQ(info->depth, c.depth) << c.line;
        // The score is itself optional, so its value is taken only when present; a missing score
        // then compares equal to nullopt.
        EXPECT_EQ(info->score ? std::optional<int>(info->score->value) : std::nullopt, c.scoreValue)
            << c.line;
        EXPECT_EQ(info->pv, c.pv) << c.line;
    }
}

TEST(ParseInfoLine, OtherLinesAreNotInfo) {
    for (const char* line : {"", "bestmove e2e4", "information depth 3", "  ", "readyok"})
        EXPECT_FALSE(ParseInfoLine(line)) << line;
}

TEST(ParseInfoLine, AVeryLongLineIsReadWhole) {
    std::string line = "info depth 40 score cp 3 pv";
    // Adds 20000 moves of five characters, making a line of about 100000 characters.
    for (int i = 0; i < 20000; ++i) line += i % 2 ? " e7e5" : " e2e4";
    const auto info = ParseInfoLine(line);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pv.size(), 20000u);
}

TEST(ScoreText, IsFromWhitesPointOfView) {
    struct Case {
        UciScore score;
        bool whiteToMove;
        const char* text;
    };
    // The sign flips when Black is to move: 34 becomes "-0.34" and mate -4 becomes "#4". Zero
    // carries no sign on either side.
    const Case cases[] = {
        {{false, 34, false}, true, "+0.34"},   {{false, 34, false}, false, "-0.34"},
        {{false, -120, false}, true, "-1.20"}, {{false, -120, false}, false, "+1.20"},
        {{false, 0, false}, false, "0.00"},    {{false, 5, false}, true, "+0.05"},
        {{false, 1234, false}, true, "+12.34"}, {{true, 3, false}, true, "#3"},
        {{true, 2, false}, false, "#-2"},      {{true, -4, false}, false, "#4"},
        {{true, -1, false}, true, "#-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ScoreText(c.score, c.whiteToMove), c.text) << c.text;
}

TEST(SpeedText, ShortensLargeNumbers) {
    EXPECT_EQ(engine::SpeedText(950), "950 N/s");
    EXPECT_EQ(engine::SpeedText(812345), "812 kN/s");
    EXPECT_EQ(engine::SpeedText(12400000), "12.4 MN/s");
}

}  // namespace
