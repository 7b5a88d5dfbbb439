/*
 * Checks how the state of the criteria dialog becomes a SelectionCriteria. Typed text passes
 * through number reading with saturation and rounding, option numbers become enum values, and the
 * reference position is copied in. ReadCriteria writes into a criteria object that the caller
 * keeps, so several tests reuse or preload one to see what a second read replaces and what it
 * leaves alone.
 */
#include "export/selection_criteria.h"

#include <gtest/gtest.h>

#include <limits>

namespace exporting {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStartAndRoundsHalvesToEven) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"", 0},         {"abc", 0},       {"2500", 2500},    {"  2500", 2500},
        {"2500 Elo", 2500}, {"2400?", 2400}, {"-5", -5},      {"+7", 7},
        {"0.5", 0},      {"1.5", 2},       {"2.5", 2},        {"2.51", 3},
        {"2.4999", 2},   {"3.5", 4},       {"-2.5", -2},      {"-2.6", -3},
        {".5", 0},       {".6", 1},        {"7.", 7},         {"-", 0},
        {"40000", 40000},                  // past the 16-bit range: kept as typed
        {"99999999999999999999999", kMax}, {"-99999999999999999999999", kMin},
        {"9223372036854775807.5", kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ReadCriteria, TakesEveryControlAndTheReferencePosition) {
    CriteriaDialogState d;
    d.chkResult = true;
    d.resultOption = 6;
    d.chkPlayer = true;
    d.txtPlayer = "morr";
    d.colourOption = 3;
    d.playerResultOption = 4;
    d.txtOpponent = "Kasp";
    d.chkECO = true;
    d.txtECOLow = "b20";  // ECO and date bounds stay as typed
    d.txtECOHigh = "B99";
    d.chkDate = true;
    d.txtDateLow = "1990";
    d.txtDateHigh = "1999.99.99";
    d.chkWhELO = true;
    d.txtWhELOLow = "2500.5";
    d.chkBlELO = true;
    d.txtBlELOHigh = "x";
    d.chkPly = true;
    d.txtPlyLow = "0";
    d.txtPlyHigh = "41";
    d.chkCurrentPos = true;
    d.chkMoves = true;
    d.txtMoves = "Nxe5";

    position::PositionRecord current;
    position::WriteInitialPosition(current);
    // Moves the position away from the initial one, so the later comparison with SearchPosition
    // fails if a fresh starting position is stored instead of the one passed in.
    current.Squares[52] = {' ', position::Side::Black};
    current.Squares[36] = {'P', position::Side::White};

    SelectionCriteria c;
    ReadCriteria(d, current, c);
    EXPECT_TRUE(c.ResultOn);
    EXPECT_EQ(c.Result, ResultChoice::DrawOrNone);
    EXPECT_TRUE(c.PlayerOn);
    EXPECT_EQ(c.PlayerName, "MORR");
    EXPECT_EQ(c.OpponentName, "KASP");
    EXPECT_EQ(c.Colour, PlayerColour::BlackOnly);
    EXPECT_EQ(c.PlayerOutcome, PlayerResult::DrawsOrUnfinished);
    EXPECT_EQ(c.EcoLow, "b20");
    EXPECT_EQ(c.EcoHigh, "B99");
    EXPECT_EQ(c.DateHigh, "1999.99.99");
    // "2500.5" is an exact half, and 2500 is the even neighbour.
    EXPECT_EQ(c.WhiteEloLow, 2500);
    EXPECT_EQ(c.WhiteEloHigh, 0);
    // The box holds "x", which has no leading number, so the bound is 0.
    EXPECT_EQ(c.BlackEloHigh, 0);
    EXPECT_EQ(c.PlyLow, 0);
    EXPECT_EQ(c.PlyHigh, 41);
    EXPECT_TRUE(c.PositionOn);
    EXPECT_TRUE(c.MovesOn);
    EXPECT_EQ(c.MovesText, "Nxe5");
    EXPECT_EQ(c.SearchPosition, current);
    EXPECT_TRUE(CriteriaNeedReplay(c));

    // Unticked boxes switch their criteria off; values are still read.
    CriteriaDialogState off;
    off.txtPlyLow = "12";
    // Reads into the same c, whose flags are still set from the first read, so each one has to be
    // cleared explicitly.
    ReadCriteria(off, current, c);
    EXPECT_FALSE(c.ResultOn || c.PlayerOn || c.EcoOn || c.DateOn || c.WhiteEloOn ||
                 c.BlackEloOn || c.PlyOn || c.MovesOn || c.PositionOn);
    EXPECT_EQ(c.PlyLow, 12);
    EXPECT_FALSE(CriteriaNeedReplay(c));
}

TEST(ReadCriteria, AnOptionGroupWithNothingSelectedKeepsItsField) {
    // The three fields are filled beforehand because the test is about them surviving the read:
    // neither 0 nor an out-of-range 9 may overwrite them.
    SelectionCriteria c;
    c.Result = ResultChoice::Draw;
    c.Colour = PlayerColour::WhiteOnly;
    c.PlayerOutcome = PlayerResult::LossesOnly;
    CriteriaDialogState d;
    d.resultOption = 0;
    d.colourOption = 0;
    d.playerResultOption = 9;  // no such option
    ReadCriteria(d, position::PositionRecord{}, c);
    EXPECT_EQ(c.Result, ResultChoice::Draw);
    EXPECT_EQ(c.Colour, PlayerColour::WhiteOnly);
    EXPECT_EQ(c.PlayerOutcome, PlayerResult::LossesOnly);
}

// This overload takes the current position from buffer 1 and also writes it to buffer 3, so the
// caller's buffers change as well as the criteria.
TEST(ReadCriteria, OverTheBuffersCopiesTheCurrentPositionOntoTheSearchBuffer) {
    position::PositionBuffers buffers;
    position::WriteInitialPosition(buffers[1]);
    buffers[1].Squares[0] = {' ', position::Side::Black};
    SelectionCriteria c;
    ReadCriteria(CriteriaDialogState{}, buffers, c);
    EXPECT_EQ(buffers[3], buffers[1]);
    EXPECT_EQ(c.SearchPosition, buffers[1]);
}

}  // namespace
}  // namespace exporting
