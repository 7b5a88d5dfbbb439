// The last move and the king in check marked on the main board in the highlight colours: in
// entry mode after clicks, while a file is browsed (main line and variation), after the
// Colors window changed the highlights, and in setup (check only).
#include <fstream>
#include <string>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "position/position_record.h"

namespace ui::testing {
namespace {

struct BoardMarksTest : MainWindowFixture {
    static int Sq(const char* name) { return position::Square::FromName(name)->Index(); }
    void Click(std::initializer_list<const char*> squares) {
        for (const char* s : squares) backend.PushClickOn(window->Board.lblSquare[Sq(s)], 1, 0);
        Play();
    }
    int Back(const char* square) { return window->Board.lblSquare[Sq(square)].BackColor(); }
    // The squares whose background is not their square colour, as "e2 e4 ".
    std::string Marked() {
        std::string out;
        for (int s = 0; s < 64; ++s) {
            const bool light = (s % 2) == ((s / 8) % 2);
            const int plain = light ? state.WhiteSquareColor : state.BlackSquareColor;
            if (window->Board.lblSquare[s].BackColor() != plain)
                out += position::Square(s).Name() + " ";
        }
        return out;
    }
};

TEST_F(BoardMarksTest, EnteredMovesAndCheckAreMarked) {
    Open();
    EXPECT_EQ(Marked(), "");
    Click({"e2", "e4"});
    EXPECT_EQ(Marked(), "e4 e2 ");
    EXPECT_EQ(Back("e4"), state.LastMoveColor);
    EXPECT_EQ(backend.CellAt(13, 5).bg, state.LastMoveColor);  // e4 on screen
    Click({"f7", "f6", "d1", "h5"});
    EXPECT_EQ(Marked(), "e8 h5 d1 ");
    EXPECT_EQ(Back("e8"), state.CheckColor);
    EXPECT_EQ(Back("h5"), state.LastMoveColor);
}

TEST_F(BoardMarksTest, BrowsedGamesMarkTheMoveOfTheShownPositionAndVariations) {
    const std::string path = dir.FilePath("games.pgn");
    std::ofstream(path, std::ios::binary)
        << "[Event \"One\"]\n\n1. e4 e5 (1... c5 2. Nf3) 2. Nf3 Nc6 3. Bb5 *\n";
    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));
    window->Viewer.hscPGNMove.SetValue(1);
    Play();
    EXPECT_EQ(Marked(), "");
    window->Viewer.hscPGNMove.SetValue(4);  // after 2. Nf3
    Play();
    EXPECT_EQ(Marked(), "f3 g1 ");
    window->Viewer.hscPGNMove.SetValue(3);  // after 1... e5
    Play();
    EXPECT_EQ(Marked(), "e7 e5 ");
    // Into the variation 1... c5: its move is marked, then 2. Nf3 inside it.
    const int at = static_cast<int>(window->Moves.txtPGNMoves.Text().find("c5"));
    backend.PushClickOn(window->Moves.txtPGNMoves, at, 0);
    Play();
    EXPECT_EQ(Marked(), "c7 c5 ");
}

TEST_F(BoardMarksTest, NewHighlightColoursAreUsedAtOnceAndSetupMarksOnlyCheck) {
    Open();
    Click({"e2", "e4", "f7", "f6", "d1", "h5"});
    state.LastMoveColor = 10;  // as the Colors window saves them
    state.CheckColor = 13;
    window->Board.PaintBackgrounds();
    EXPECT_EQ(Back("h5"), 10);
    EXPECT_EQ(Back("e8"), 13);
    backend.PushCtrl('s');
    backend.PushBoxAnswer(forms::kIdYes);  // the entered game is set aside
    Play();
    ASSERT_TRUE(state.SetupMode);
    EXPECT_EQ(Marked(), "e8 ");
}

}  // namespace
}  // namespace ui::testing
