// A game with the clock, evaluation and mark commands game servers write: both clocks and the
// evaluation on the moves frame's border, the %csl and %cal squares coloured on the board, the
// commands left out of the Annotation frame (a comment of commands only shows none), and a
// comment typed there keeping its commands in the game's text.
#include <fstream>
#include <string>

#include "main_window_fixture.h"
#include "position/position_record.h"

namespace ui::testing {
namespace {

const char* const kServerGame =
    "[Event \"Rated blitz\"]\n[White \"A\"]\n[Black \"B\"]\n\n"
    "1. e4 { [%eval 0.17] [%clk 0:03:00] } 1... e5 { [%clk 0:02:58] [%csl Ga4,Rh5] }\n"
    "2. Nf3 { Develops. [%eval #3] [%clk 0:02:55] [%cal Gd2d4] } 2... Nc6 *\n";

struct CommentCommandsViewTest : MainWindowFixture {
    static int Sq(const char* name) { return position::Square::FromName(name)->Index(); }
    void ShowPly(int ply) {
        window->Viewer.hscPGNMove.SetValue(ply);
        Play();
    }
    std::string Status() const { return window->Moves.fraPGNMoves.StatusText(); }
};

TEST_F(CommentCommandsViewTest, ClocksMarksAndTheShownComment) {
    const std::string path = dir.FilePath("server.pgn");
    std::ofstream(path, std::ios::binary) << kServerGame;
    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));

    ShowPly(1);
    EXPECT_EQ(Status(), "");
    ShowPly(2);  // after 1. e4: a comment of commands only
    EXPECT_EQ(Status(), "White 0:03:00  Eval +0.17");
    EXPECT_FALSE(window->fraAnnot.Visible());
    EXPECT_NE(Row(1).find("Header Information"), std::string::npos);
    EXPECT_NE(Row(13).find("White 0:03:00  Eval +0.17 "), std::string::npos) << Row(13);

    ShowPly(3);  // after 1... e5: both clocks, the marked squares
    EXPECT_EQ(Status(), "White 0:03:00  Black 0:02:58");
    EXPECT_EQ(window->Board.lblSquare[Sq("a4")].BackColor(), 10);
    EXPECT_EQ(window->Board.lblSquare[Sq("h5")].BackColor(), 12);
    EXPECT_FALSE(window->fraAnnot.Visible());

    ShowPly(4);  // after 2. Nf3: text and commands
    EXPECT_EQ(Status(), "White 0:02:55  Black 0:02:58  Eval #3");
    ASSERT_TRUE(window->fraAnnot.Visible());
    EXPECT_EQ(window->txtAnnot.Text(), "Develops.");
    EXPECT_EQ(window->Board.lblSquare[Sq("d2")].BackColor(), 10);  // the arrow's ends
    EXPECT_EQ(window->Board.lblSquare[Sq("d4")].BackColor(), 10);
    EXPECT_EQ(window->Board.lblSquare[Sq("a4")].BackColor(), state.WhiteSquareColor);  // no longer marked

    // Typing in the Annotation frame changes the text; the commands stay in the game.
    window->txtAnnot.SetText("Develops, and castles next.");
    const std::string movetext = window->Moves.txtPGNMoves.Text();
    EXPECT_NE(movetext.find("{Develops, and castles next. [%eval #3] [%clk 0:02:55] [%cal Gd2d4]}"),
              std::string::npos)
        << movetext;
    EXPECT_NE(movetext.find("{ [%clk 0:02:58] [%csl Ga4,Rh5] }"), std::string::npos);
}

}  // namespace
}  // namespace ui::testing
