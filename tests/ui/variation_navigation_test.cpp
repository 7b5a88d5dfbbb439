// Side lines in PGN mode, headless: a click on any move of the moves box, the keys into and
// out of variations and inside them, the list of several variations, an analysis started on
// a variation move, and a revision that keeps every variation.
#include <fstream>
#include <sstream>
#include <string>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "pgn/fen.h"

namespace ui::testing {
namespace {

// Three rows in the moves box; the variations of 1... e5 are two, the first one nested.
const char* const kGame =
    "[Event \"Lines\"]\n[Result \"*\"]\n\n"
    "1. e4 {King pawn} e5 (1... c5 {Sicilian}\n"
    "2. Nf3 (2. c3 d5) d6) (1... e6 $6)\n"
    "2. Nf3!? Nc6 *\n";

struct VariationTest : MainWindowFixture {
    std::string pgnPath;

    void SetUp() override {
        MainWindowFixture::SetUp();
        pgnPath = dir.FilePath("lines.pgn");
        std::ofstream(pgnPath, std::ios::binary) << kGame;
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgnPath));
        Play();
    }
    std::string Fen() const { return pgn::PositionToFen(state.PositionBuffers[1], 1); }
    // A click on the first character of `san` in row `row` of the moves box.
    void ClickMove(int row, const std::string& san) {
        const std::string& text = window->Moves.txtPGNMoves.Text();
        std::size_t start = 0;
        for (int r = 0; r < row; ++r) start = text.find("\r\n", start) + 2;
        const std::size_t at = text.find(san, start);
        ASSERT_NE(at, std::string::npos) << san;
        backend.PushClickOn(window->Moves.txtPGNMoves, static_cast<int>(at - start), row);
        Play();
    }
    std::string Marked() const {
        const forms::TextBox& box = window->Moves.txtPGNMoves;
        return box.Text().substr(static_cast<std::size_t>(box.MarkStart()),
                                 static_cast<std::size_t>(box.MarkLength()));
    }
    std::string Place() const { return window->Moves.fraPGNMoves.Caption(); }
    void Key(char32_t key, bool ctrl = false) {
        backend.PushKey(key, false, ctrl);
        Play();
    }
};

constexpr const char* kAfterC5 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2";
constexpr const char* kAfterC3 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/2P5/PP1P1PPP/RNBQKBNR b KQkq - 0 2";
constexpr const char* kAfterD5 = "rnbqkbnr/pp2pppp/8/2pp4/4P3/2P5/PP1P1PPP/RNBQKBNR w KQkq d6 0 3";
constexpr const char* kAfterE6 = "rnbqkbnr/pppp1ppp/4p3/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";

TEST_F(VariationTest, AClickOnAnyMoveShowsItsPositionCommentAndPlace) {
    ClickMove(0, "c5");
    EXPECT_EQ(Fen(), kAfterC5);
    EXPECT_EQ(state.CurrentPly, 3);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1... c5");
    EXPECT_EQ(Place(), "1... c5 (variation 1 of 2, depth 1)");
    EXPECT_EQ(Marked(), "c5");
    EXPECT_TRUE(window->fraAnnot.Visible());
    EXPECT_EQ(window->txtAnnot.Text(), "Sicilian");
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 1);  // the bar stays on the main line

    ClickMove(1, "c3");
    EXPECT_EQ(Fen(), kAfterC3);
    EXPECT_EQ(Place(), "2. c3 (variation 1 of 1, depth 2)");
    EXPECT_FALSE(window->fraAnnot.Visible());

    ClickMove(1, "e6");
    EXPECT_EQ(Fen(), kAfterE6);
    EXPECT_EQ(Place(), "1... e6 ?! (variation 2 of 2, depth 1)");

    // A main-line move comes from the store, as the scroll bar shows it, with its mark (also
    // one step away from where the bar stood while the variation was shown).
    ClickMove(0, "e4");
    EXPECT_EQ(state.CurrentPly, 2);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. e4");
    EXPECT_EQ(window->txtAnnot.Text(), "King pawn");
    EXPECT_EQ(Place(), "Moves from " + pgnPath);
    EXPECT_EQ(Marked(), "e4");
    ClickMove(2, "Nf3!?");
    EXPECT_EQ(state.CurrentPly, 4);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 4);
    EXPECT_EQ(Place(), "2. Nf3 !?");
    EXPECT_EQ(Marked(), "Nf3!?");

    // Not on a move: nothing changes.
    ClickMove(0, "{King");
    EXPECT_EQ(state.CurrentPly, 4);
}

// The place of a move stands in the frame's caption only while that move is shown: opening
// another file names the new file, wherever the old one was left.
TEST_F(VariationTest, OpeningAnotherFileNamesItInTheCaption) {
    const std::string otherPath = dir.FilePath("other.pgn");
    std::ofstream(otherPath, std::ios::binary) << "[Event \"Other\"]\n\n1. d4 d5 *\n";
    const std::pair<int, const char*> shownMoves[] = {{0, "c5"}, {2, "Nf3!?"}};
    for (const auto& [row, san] : shownMoves) {
        ASSERT_TRUE(window->OpenPgnFile(pgnPath));
        Play();
        ClickMove(row, san);
        ASSERT_NE(Place(), "Moves from " + pgnPath) << san;  // the move's place is shown
        ASSERT_TRUE(window->OpenPgnFile(otherPath));
        Play();
        EXPECT_EQ(Place(), "Moves from " + otherPath) << san;
    }
}

TEST_F(VariationTest, KeysEnterWalkAndLeaveVariations) {
    window->Viewer.hscPGNMove.SetFocus();
    Key(forms::kKeyRight);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. e4");
    const int bells = backend.Bells();

    // Two variations start at 1... e5: the list chooses; Esc chooses none.
    backend.PushKey(forms::kKeyDown, false, true);
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. e4");
    backend.PushKey(forms::kKeyDown, false, true);
    backend.PushKey(forms::kKeyDown);
    backend.PushKey(forms::kKeyEnter);
    Play();
    EXPECT_EQ(Fen(), kAfterE6);
    Key(forms::kKeyUp, true);  // back to the move the variation left from
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. e4");
    EXPECT_EQ(Place(), "Moves from " + pgnPath);

    backend.PushKey(forms::kKeyRight, false, true);
    backend.PushKey(forms::kKeyEnter);
    Play();
    EXPECT_EQ(Fen(), kAfterC5);
    window->Viewer.hscPGNMove.SetFocus();
    Key(forms::kKeyRight);  // the arrows walk the variation
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "2. Nf3");
    Key(forms::kKeyLeft);
    Key(forms::kKeyRight, true);  // one deeper: the variation of 2. Nf3
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "2. c3");
    Key(forms::kKeyRight);
    EXPECT_EQ(Fen(), kAfterD5);
    Key(forms::kKeyRight);  // the end of the line
    EXPECT_EQ(Fen(), kAfterD5);
    EXPECT_EQ(backend.Bells(), bells + 1);
    Key(forms::kKeyLeft);
    Key(forms::kKeyLeft);
    EXPECT_EQ(Fen(), kAfterC5);  // before 2. c3 stands 1... c5
    Key(forms::kKeyLeft, true);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. e4");
    Key(forms::kKeyLeft, true);  // on the main line there is nothing to leave
    EXPECT_EQ(backend.Bells(), bells + 2);
    Key(forms::kKeyRight);  // and the arrows step the main line again
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1... e5");
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 3);
}

TEST_F(VariationTest, TheScrollBarArrowsWalkAVariationAndItsTrackReturnsToTheMainLine) {
    ClickMove(0, "c5");
    backend.PushClickOn(window->Viewer.hscPGNMove, window->Viewer.hscPGNMove.Width() - 1, 0);
    Play();
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "2. Nf3");
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 1);
    window->Viewer.hscPGNMove.SetValue(5);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "2... Nc6");
    EXPECT_EQ(Place(), "Moves from " + pgnPath);
}

TEST_F(VariationTest, AnalysisFromAVariationMoveStartsThereAndResumeComesBack) {
    window->Viewer.hscPGNMove.SetValue(4);  // Resume puts the bar one step from here
    ClickMove(1, "d5");
    ASSERT_EQ(Fen(), kAfterD5);
    window->mnuEAnalyze.Click();
    EXPECT_TRUE(state.AnalysisMode);
    EXPECT_EQ(state.AnalysisReturnPly, 5);
    EXPECT_EQ(state.StartFen, kAfterD5);
    const int bells = backend.Bells();
    window->mnuEResume.Click();
    EXPECT_FALSE(state.AnalysisMode);
    EXPECT_EQ(backend.Bells(), bells);
    EXPECT_EQ(Fen(), kAfterD5);
    EXPECT_EQ(Place(), "2... d5 (variation 1 of 1, depth 2)");
}

TEST_F(VariationTest, AnEditedMovesBoxIsNoLongerReadAsMoves) {
    window->Moves.txtPGNMoves.SetText(std::string("1. d4 d5 (1... Nf6) *\r\n"));
    ClickMove(0, "Nf6");
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

TEST_F(VariationTest, ARevisionKeepsEveryVariation) {
    ClickMove(1, "c3");
    backend.PushBoxAnswer(forms::kIdYes);
    window->mnuFRevise.Click();
    std::ifstream in(pgnPath, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_NE(file.str().find("1. e4 {King pawn} e5 (1... c5 {Sicilian}\n"
                              "2. Nf3 (2. c3 d5) d6) (1... e6 $6)\n"
                              "2. Nf3!? Nc6 *\n"),
              std::string::npos)
        << file.str();
    // The game shown again still has its variations.
    ClickMove(1, "c3");
    EXPECT_EQ(Fen(), kAfterC3);
}

// Every comment of a move shows in the Annotation frame, a blank line between them: several
// after one move, one after a variation of the move, a comment with a blank line inside. The
// frame edits the last of them; typing into the ones above it edits nothing.
struct SeveralCommentsTest : VariationTest {
    void SetUp() override {
        MainWindowFixture::SetUp();
        pgnPath = dir.FilePath("notes.pgn");
        std::ofstream(pgnPath, std::ios::binary)
            << "[Event \"Notes\"]\n[Result \"*\"]\n\n"
               "1. e4 {first} { } {Topalov had wisely\n\nwaited} e5 {on e5}\n"
               "(1... c5 {Sicilian} {open}) {after var} 2. Nf3 *\n";
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgnPath));
        Play();
    }
    std::string ShownAt(int ply) {
        window->Viewer.hscPGNMove.SetValue(ply);
        Play();
        return window->fraAnnot.Visible() ? window->txtAnnot.Text() : "(hidden)";
    }
};

TEST_F(SeveralCommentsTest, TheFrameShowsThemAllAndEditsTheLast) {
    EXPECT_EQ(ShownAt(2), "first\r\n\r\nTopalov had wisely\r\n\r\nwaited");
    EXPECT_EQ(ShownAt(4), "(hidden)");
    EXPECT_EQ(ShownAt(3), "on e5\r\n\r\nafter var");
    // The frame's rows show both comments (its top row is the screen's second).
    EXPECT_NE(Row(window->fraAnnot.Top() + 2).find("│on e5 "), std::string::npos);
    EXPECT_NE(Row(window->fraAnnot.Top() + 4).find("│after var "), std::string::npos);

    backend.PushClickOn(window->txtAnnot);
    Key(forms::kKeyEnd, true);
    backend.PushText(" EDITED");
    Play();
    const std::string edited = window->Moves.txtPGNMoves.Text();
    EXPECT_NE(edited.find("e5 {on e5}\r\n(1... c5 {Sicilian} {open}) {after var EDITED} 2. Nf3"),
              std::string::npos)
        << edited;
    Key(forms::kKeyHome, true);
    backend.PushText("X");
    Play();
    EXPECT_EQ(window->Moves.txtPGNMoves.Text(), edited);

    ClickMove(3, "c5");
    EXPECT_EQ(window->txtAnnot.Text(), "Sicilian\r\n\r\nopen");
}

}  // namespace
}  // namespace ui::testing
