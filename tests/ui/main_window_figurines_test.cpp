// The two piece display modes on the real window: the View commands by shortcut and menu,
// the toggle, the board and the setup palette rewritten, colours and empty squares kept.
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace ui::testing {
namespace {

using FigurinesTest = MainWindowFixture;

// In figurine mode a caption holds a one-byte code, which is drawn as a chess symbol. The cast is
// explicit because 232 does not fit a signed char.
const std::string kRookGlyph(1, static_cast<char>(232));

std::vector<std::string> Captions(const forms::ControlArray<forms::Label>& labels, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(labels[i].Caption());
    return out;
}

// Reads the 64 board squares in index order, so two results can be compared square by square.
std::vector<int> ForeColors(const forms::ControlArray<forms::Label>& labels) {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i) out.push_back(labels[i].ForeColor());
    return out;
}

TEST_F(FigurinesTest, CtrlVTogglesBetweenFigurinesAndLetters) {
    Open();
    // Taken before the first toggle, to be compared after each change of display.
    const std::vector<int> colours = ForeColors(window->Board.lblSquare);
    EXPECT_TRUE(window->mnuVText.Checked());
    EXPECT_FALSE(window->mnuVFigures.Checked());

    backend.PushCtrl('v');
    Play();
    EXPECT_TRUE(window->mnuVFigures.Checked());
    EXPECT_FALSE(window->mnuVText.Checked());
    EXPECT_EQ(state.FigurineMode, 1);
    EXPECT_EQ(window->Board.lblSquare[0].Caption(), kRookGlyph);
    // Squares count from a8 (0) along each rank to h1 (63), so e4 is 4 * 8 + 4 = 36.
    EXPECT_EQ(window->Board.lblSquare[36].Caption(), " ");  // e4 stays empty
    EXPECT_EQ(ForeColors(window->Board.lblSquare), colours);
    // On screen the codes show as the chess symbols, in each side's colour.
    EXPECT_EQ(Row(1).substr(0, std::string(" ♜  ♞  ♝  ♛  ♚  ♝  ♞  ♜ ").size()),
              " ♜  ♞  ♝  ♛  ♚  ♝  ♞  ♜ ");
    EXPECT_EQ(Row(7).substr(0, std::string(" ♟  ♟").size()), " ♟  ♟");
    // Both sides share the same symbols, so only the colour tells them apart: column 1 is the
    // middle of the a-file, row 1 is a8 (black, 0) and row 8 is a1 (white, 12).
    EXPECT_EQ(backend.CellAt(1, 1).fg, 0);
    EXPECT_EQ(backend.CellAt(1, 8).fg, 12);
    // The palette keeps the side's letter before the code; only the piece letter is replaced.
    EXPECT_EQ(window->Setup.lblPiece[0].Caption(), "W" + std::string(1, static_cast<char>(230)));
    EXPECT_EQ(window->Setup.lblPiece[11].Caption(), "B" + std::string(1, static_cast<char>(235)));

    // Chosen again, the item goes back to letters.
    backend.PushCtrl('v');
    Play();
    EXPECT_FALSE(window->mnuVFigures.Checked());
    EXPECT_TRUE(window->mnuVText.Checked());
    EXPECT_EQ(state.FigurineMode, 0);
    EXPECT_EQ(Row(1).substr(0, 24), " R  N  B  Q  K  B  N  R ");
    EXPECT_EQ(ForeColors(window->Board.lblSquare), colours);
    EXPECT_EQ(Captions(window->Setup.lblPiece, 12),
              (std::vector<std::string>{"WK", "BK", "WQ", "BQ", "WR", "BR", "WB", "BB", "WN",
                                        "BN", "WP", "BP"}));
}

TEST_F(FigurinesTest, ViewMenuItemsChosenWithTheMouse) {
    Open();
    // Open View on the bar, then click its second item (View Figurine Pieces).
    const int viewX = static_cast<int>(Row(0).find("View"));  // the bar is ASCII
    ASSERT_GT(viewX, 0);
    backend.PushClick(viewX, 0);
    Play();
    // The rows are looked up in the drawn menu; -1 stands for not found and stops the test before
    // a click lands elsewhere.
    int figuresRow = -1, textRow = -1;
    for (int y = 1; y < forms::kScreenHeight; ++y) {
        if (Row(y).find("View Figurine Pieces") != std::string::npos) figuresRow = y;
        if (Row(y).find("View Text Pieces") != std::string::npos) textRow = y;
    }
    ASSERT_GT(figuresRow, 0);
    ASSERT_GT(textRow, 0);
    backend.PushClick(viewX + 3, figuresRow);
    Play();
    EXPECT_TRUE(window->mnuVFigures.Checked());
    EXPECT_EQ(window->Board.lblSquare[60].Caption(), std::string(1, static_cast<char>(230)));

    // Choosing an item closed the menu, so it is opened again; it drops down in the same place,
    // which keeps textRow valid.
    backend.PushClick(viewX, 0);
    Play();
    backend.PushClick(viewX + 3, textRow);
    Play();
    EXPECT_TRUE(window->mnuVText.Checked());
    EXPECT_EQ(window->Board.lblSquare[60].Caption(), "K");
}

TEST_F(FigurinesTest, StoredFigurineModeIsShownFromTheStart) {
    // Has to be set before Open, since Load builds the first display from it.
    state.FigurineMode = 1;
    Open();
    EXPECT_TRUE(window->mnuVFigures.Checked());
    EXPECT_EQ(window->Board.lblSquare[63].Caption(), kRookGlyph);
    EXPECT_EQ(state.PieceDisplay[0], std::string(1, static_cast<char>(230)));
}

TEST_F(FigurinesTest, OtherCaptionsOnTheBoardAreLeftAlone) {
    Open();
    // Squares 20 and 21 are e6 and f6, empty at the start, so neither caption is a piece or the
    // usual blank.
    window->Board.lblSquare[20].SetCaption("x");
    window->Board.lblSquare[21].SetCaption("");
    window->OnViewFigurinePieces();
    EXPECT_EQ(window->Board.lblSquare[20].Caption(), "x");
    EXPECT_EQ(window->Board.lblSquare[21].Caption(), "");
    // The pawn on a7 did change, which proves that the command ran and passed over the other two.
    EXPECT_EQ(window->Board.lblSquare[8].Caption(), std::string(1, static_cast<char>(235)));
}

}  // namespace
}  // namespace ui::testing
