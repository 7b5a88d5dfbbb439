// The flipped board: Black at the bottom on screen, and every way into the board (clicks in
// move entry and setup, the keyboard cursor) reaching the square drawn under it; the View
// item's check mark; the orientation taken from the settings at start.
#include <string>

#include "main_window_fixture.h"
#include "position/position_record.h"

namespace ui::testing {
namespace {

struct BoardFlipTest : MainWindowFixture {
    static int Sq(const char* name) { return position::Square::FromName(name)->Index(); }
    // The screen cell in the middle of square `name` on the flipped board: the board's top
    // left is screen row 1, column 0, three columns a square.
    void ClickFlipped(const char* name) {
        const int cell = 63 - Sq(name);
        backend.PushClick((cell % 8) * 3 + 1, cell / 8 + 1);
    }
};

TEST_F(BoardFlipTest, FlippedBoardShowsBlackBelowAndClicksReachTheSquaresShown) {
    Open();
    EXPECT_FALSE(window->mnuVFlip.Checked());
    backend.PushCtrl('t');
    Play();
    EXPECT_TRUE(state.BoardFlipped);
    EXPECT_TRUE(window->mnuVFlip.Checked());
    // h1 in the top left, a8 in the bottom right; Black's back rank on the last board row.
    EXPECT_EQ(window->Board.lblSquare[Sq("h1")].Top(), 0);
    EXPECT_EQ(window->Board.lblSquare[Sq("h1")].Left(), 0);
    EXPECT_EQ(window->Board.lblSquare[Sq("a8")].Top(), 7);
    EXPECT_EQ(window->Board.lblSquare[Sq("a8")].Left(), 21);
    EXPECT_EQ(Row(1).substr(0, 24), " R  N  B  K  Q  B  N  R ");
    EXPECT_EQ(Row(8).substr(0, 24), " R  N  B  K  Q  B  N  R ");
    EXPECT_EQ(backend.CellAt(10, 2).ch, U'P');  // e2 under White's king file, seen from Black
    EXPECT_EQ(backend.CellAt(10, 2).fg, state.WhitePieceColor);

    for (const char* s : {"e2", "e4", "c7", "c5", "g1", "f3"}) ClickFlipped(s);
    Play();
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 c5 2. Nf3 ");

    // Flipped back, the squares return to their places.
    backend.PushCtrl('t');
    Play();
    EXPECT_FALSE(window->mnuVFlip.Checked());
    EXPECT_EQ(window->Board.lblSquare[Sq("a8")].Top(), 0);
    EXPECT_EQ(window->Board.lblSquare[Sq("a8")].Left(), 0);
}

TEST_F(BoardFlipTest, TheCursorMovesOverTheSquaresAsShown) {
    state.BoardFlipped = true;  // as the settings file gave it
    Open();
    EXPECT_TRUE(window->mnuVFlip.Checked());
    EXPECT_EQ(window->Board.lblSquare[Sq("a8")].Top(), 7);
    window->Board.picBoard.SetFocus();
    Play();
    EXPECT_EQ(window->Board.picBoard.CursorSquare(), Sq("e2"));
    EXPECT_EQ(backend.CursorX(), 10);  // e2 drawn at board row 1, column 3
    EXPECT_EQ(backend.CursorY(), 2);
    EXPECT_EQ(Row(2).substr(9, 3), "[P]");
    // Down on screen is towards Black's side; left towards the h-file.
    const std::pair<char32_t, const char*> steps[] = {
        {forms::kKeyUp, "e1"}, {forms::kKeyDown, "e2"}, {forms::kKeyDown, "e3"},
        {forms::kKeyLeft, "f3"}, {forms::kKeyRight, "e3"}, {forms::kKeyHome, "h3"},
        {forms::kKeyEnd, "a3"},
    };
    for (const auto& [key, square] : steps) {
        backend.PushKey(key);
        Play();
        EXPECT_EQ(window->Board.picBoard.CursorSquare(), Sq(square)) << square;
    }
}

TEST_F(BoardFlipTest, SetupPlacesPiecesOnTheSquareClicked) {
    Open();
    backend.PushCtrl('t');
    backend.PushCtrl('s');
    Play();
    ASSERT_TRUE(state.SetupMode);
    backend.PushClickOn(window->Setup.cmdClearBoard);
    backend.PushClickOn(window->Setup.lblPiece[2], 0, 0);  // the White queen
    ClickFlipped("h8");
    Play();
    EXPECT_EQ(state.SetupPosition.Squares[Sq("h8")].Piece, 'Q');
    EXPECT_EQ(state.SetupPosition.Squares[Sq("a1")].Piece, ' ');
    EXPECT_EQ(backend.CellAt(1, 8).ch, U'Q');
}

}  // namespace
}  // namespace ui::testing
