// The PGN viewer of the main window, headless: a file indexed into the window, games loaded
// with their header, movetext and messages, positions and comments shown through the scroll
// bars and the step buttons.
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "forms/display_text.h"
#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "pgn/fen.h"
#include "pgn/variant.h"
#include "pgn/game_index.h"
#include "position/legal_moves.h"
#include "tests/compressed_test_files.h"

namespace ui::testing {
namespace {

// Drives the main window's PGN viewer through a headless backend and checks what the controls, the
// shared state and the recorded boxes hold afterwards. Most of the tests write a small PGN text to
// the fixture's directory, open the window, index the file with OpenPgnFile and then move the game
// and move scroll bars. Box answers, keys and actions have to be queued before the call that uses
// them, because a box runs to its end inside that call. Ply 1 is the starting position, so a game
// of n half-moves has LastPly n + 1, and PositionBuffers[1] holds the position on the board.
struct PgnViewerTest : MainWindowFixture {
    std::string pgnPath;

    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // test opens the file. Binary mode keeps offsets in the string equal to offsets in the file,
    // which the diagnostics test relies on.
    void WriteGames(const std::string& text, const std::string& name = "games.pgn") {
        pgnPath = dir.FilePath(name);
        std::ofstream(pgnPath, std::ios::binary) << text;
    }
    // Texts of the boxes recorded so far, oldest first. The list keeps growing during a test, so
    // later checks look at back() or at the total count.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const forms::BoxRecord& b : backend.Boxes()) texts.push_back(b.text);
        return texts;
    }
    // The second argument 1 gives the full FEN with side to move, castling, en passant and
    // counters; other tests pass 0 to compare the board field alone.
    std::string Fen() const { return pgn::PositionToFen(state.PositionBuffers[1], 1); }
};

// The games differ on purpose: 6, 2 and 8 half-moves, so LastPly is 7, 3 and 9. Game 2 has no
// player or ECO tags, which exposes header fields left over from game 1, and games 1 and 3 carry a
// comment in braces.
const char* const kThreeGames =
    "[Event \"Club \\\"A\\\"\"]\n[Site \"Here\"]\n[Date \"2024.01.02\"]\n[Round \"3\"]\n"
    "[White \"Able\"]\n[Black \"Baker\"]\n[Result \"1-0\"]\n[ECO \"C60\"]\n"
    "[WhiteElo \"2100\"]\n[BlackElo \"2000\"]\n\n"
    "1. e4 e5 2. Nf3 {Develops} Nc6\n3. Bb5 a6 1-0\n\n"
    "[Event \"Second\"]\n[Result \"1/2-1/2\"]\n\n1. d4 d5 1/2-1/2\n\n"
    "[Event \"Third\"]\n\n1. c4 {English} e5 2. Nc3 Nf6 3. g3 d5 4. cxd5 Nxd5 *\n";

TEST_F(PgnViewerTest, OpeningAFileShowsGameOneInPgnMode) {
    WriteGames(kThreeGames);
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    Play();
    EXPECT_TRUE(state.PgnMode);
    EXPECT_TRUE(window->Moves.fraPGNMoves.Visible());
    EXPECT_TRUE(window->Viewer.fraPGNControls.Visible());
    EXPECT_FALSE(window->Moves.fraMoves.Visible());
    EXPECT_EQ(window->Moves.fraPGNMoves.Caption(), "Moves from " + pgnPath);
    EXPECT_EQ(window->Viewer.hscPGNGame.Min(), 1);
    EXPECT_EQ(window->Viewer.hscPGNGame.Max(), 3);
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 1);
    EXPECT_TRUE(window->Viewer.hscPGNGame.HasFocus());
    EXPECT_TRUE(window->mnuEAnalyze.Enabled());
    EXPECT_TRUE(window->mnuFRevise.Visible());
    EXPECT_EQ(window->Viewer.lblPGNGame.Caption(), "Game 1");
    EXPECT_EQ(window->Header.txtEvent.Text(), "Club \"A\"");
    EXPECT_EQ(window->Header.txtWhite.Text(), "Able");
    EXPECT_EQ(window->Header.txtECO.Text(), "C60");
    EXPECT_EQ(window->Header.txtWhiteELO.Text(), "2100");
    EXPECT_EQ(window->Header.txtBlackELO.Text(), "2000");
    EXPECT_TRUE(window->Header.opt10.Value());
    EXPECT_EQ(window->Moves.txtPGNMoves.Text(), "1. e4 e5 2. Nf3 {Develops} Nc6\r\n3. Bb5 a6 1-0\r\n");
    EXPECT_FALSE(state.PgnTextEdited);
    EXPECT_EQ(state.LastPly, 7);
    EXPECT_EQ(window->Viewer.hscPGNMove.Max(), 7);
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "White moves");
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_NE(backend.Text().find("Game 1"), std::string::npos);

    // Another game: the header starts afresh, its result and its text.
    window->Viewer.hscPGNGame.SetValue(2);
    EXPECT_EQ(window->Viewer.lblPGNGame.Caption(), "Game 2");
    EXPECT_EQ(window->Header.txtEvent.Text(), "Second");
    EXPECT_EQ(window->Header.txtWhite.Text(), "");
    EXPECT_EQ(window->Header.txtECO.Text(), "");
    EXPECT_TRUE(window->Header.opt12.Value());
    EXPECT_EQ(state.LastPly, 3);
}

TEST_F(PgnViewerTest, MoveNumbersPastSixteenBitsShowAsTheyAre) {
    WriteGames("[FEN \"4k3/8/8/8/8/8/8/4K2R w - - 32767 40000\"]\n[SetUp \"1\"]\n\n"
               "40000. Rh2 Ke7 40001. Rh1 *\n");
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    const struct {
        int ply;
        const char* label;
    } steps[] = {{2, "40000. Rh2"}, {3, "40000... Ke7"}, {4, "40001. Rh1"}};
    for (const auto& s : steps) {
        window->Viewer.hscPGNMove.SetValue(s.ply);
        EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), s.label);
    }
    EXPECT_EQ(Fen(), "8/4k3/8/8/8/8/8/4K2R b - - 32770 40001");
}

TEST_F(PgnViewerTest, MoveScrollBarAndCommentsFollowTheShownPosition) {
    WriteGames(kThreeGames);
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    struct Step {
        int value;
        const char* label;
        const char* comment;  // nullptr: the annotation frame is hidden
    };
    const Step steps[] = {
        {2, "1. e4", nullptr},    {4, "2. Nf3", "Develops"}, {5, "2... Nc6", nullptr},
        {7, "3... a6", nullptr},  {4, "2. Nf3", "Develops"}, {1, "White moves", nullptr},
    };
    for (const Step& s : steps) {
        window->Viewer.hscPGNMove.SetValue(s.value);
        EXPECT_EQ(state.CurrentPly, s.value);
        EXPECT_EQ(state.ChosenPly, s.value);
        EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), s.label);
        EXPECT_EQ(window->fraAnnot.Visible(), s.comment != nullptr) << s.value;
        if (s.comment) {
            EXPECT_EQ(window->txtAnnot.Text(), s.comment);
            EXPECT_TRUE(window->Viewer.hscPGNMove.HasFocus());
        }
    }
    window->Viewer.hscPGNMove.SetValue(3);
    EXPECT_EQ(Fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    EXPECT_EQ(window->Board.lblSquare[36].Caption(), "P");  // e4

    // Hide Annotations: a shown comment goes at once, and none comes back while it is checked.
    window->Viewer.hscPGNMove.SetValue(4);
    ASSERT_TRUE(window->fraAnnot.Visible());
    window->mnuVHideAnnot.Click();
    EXPECT_FALSE(window->fraAnnot.Visible());
    window->Viewer.hscPGNMove.SetValue(5);
    window->Viewer.hscPGNMove.SetValue(4);
    EXPECT_FALSE(window->fraAnnot.Visible());
    window->mnuVHideAnnot.Click();
    window->Viewer.hscPGNMove.SetValue(5);
    window->Viewer.hscPGNMove.SetValue(4);
    EXPECT_TRUE(window->fraAnnot.Visible());

    // An edited text no longer has the brace where the replay found it: the pane is left
    // as it was, here hidden.
    window->Viewer.hscPGNMove.SetValue(5);
    window->Moves.txtPGNMoves.SetText("X" + window->Moves.txtPGNMoves.Text());
    window->Viewer.hscPGNMove.SetValue(4);
    EXPECT_FALSE(window->fraAnnot.Visible());
}

TEST_F(PgnViewerTest, AnotherGameOpensAtThePlyTheSelectionRuleChooses) {
    WriteGames(kThreeGames);  // LastPly 7, 3 and 9
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    window->Viewer.hscPGNMove.SetValue(6);  // the user chooses ply 6 of game 1
    struct Case {
        int plySelection;
        int game;
        int expected;
    };
    const Case cases[] = {
        {0, 3, 6},     // ChosenPly
        {0, 2, 3},     // ChosenPly, but game 2 is shorter
        {999, 3, 9},   // the end of the game
        {25, 1, 7},    // at most LastPly
        {2, 3, 2},
        {-10, 1, 1},   // LastPly - 10, at least 1
        {-2, 3, 7},
    };
    for (const Case& c : cases) {
        // From another game, so that the Value changes.
        state.PlySelection = 1;
        window->Viewer.hscPGNGame.SetValue(c.game == 2 ? 1 : 2);
        state.PlySelection = c.plySelection;
        window->Viewer.hscPGNGame.SetValue(c.game);
        EXPECT_EQ(state.CurrentPly, c.expected) << c.plySelection << " game " << c.game;
        EXPECT_EQ(window->Viewer.hscPGNMove.Value(), c.expected);
        EXPECT_EQ(state.ChosenPly, 6);
        EXPECT_FALSE(window->PgnView.GameChanging);
    }
}

// The start position shows the first lines of the moves, wherever the moves box was scrolled
// to while the game's end was shown: the game loaded again after another game, after the file
// was opened again (the same text in the box), or stepped back to its start.
TEST_F(PgnViewerTest, AGameShownAgainAtItsStartShowsItsFirstLines) {
    std::string longGame = "[Event \"Long\"]\n\n";
    for (int i = 0; i < 30; ++i) {
        longGame += std::to_string(2 * i + 1) + ". Nf3 Nf6 " + std::to_string(2 * i + 2) +
                    ". Ng1 Ng8\n";
    }
    WriteGames(longGame + "*\n\n[Event \"Short\"]\n\n1. d4 d5 *\n");
    Open();
    state.PlySelection = 1;
    const std::function<void()> showAgain[] = {
        [&] {
            window->Viewer.hscPGNGame.SetValue(2);
            window->Viewer.hscPGNGame.SetValue(1);
        },
        [&] { ASSERT_TRUE(window->OpenPgnFile(pgnPath)); },
        [&] { backend.PushKey(forms::kKeyHome); },
    };
    for (std::size_t k = 0; k < std::size(showAgain); ++k) {
        ASSERT_TRUE(window->OpenPgnFile(pgnPath));
        window->Viewer.hscPGNMove.SetFocus();
        backend.PushKey(forms::kKeyEnd);
        Play();
        ASSERT_EQ(state.CurrentPly, state.LastPly);
        ASSERT_GT(window->Moves.txtPGNMoves.TopRow(), 0) << "the tail is shown";
        showAgain[k]();
        Play();
        EXPECT_EQ(state.CurrentPly, 1) << k;
        EXPECT_EQ(window->Moves.txtPGNMoves.TopRow(), 0) << k;
        EXPECT_NE(Row(window->Moves.txtPGNMoves.ScreenRect().y).find("1. Nf3 Nf6"), std::string::npos)
            << k << ": " << Row(window->Moves.txtPGNMoves.ScreenRect().y);
    }
}

TEST_F(PgnViewerTest, StepButtonsStayInsideTheGameAndBeepBeforeAnAnalysisStart) {
    WriteGames(kThreeGames);
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    window->Viewer.hscPGNGame.SetValue(3);  // LastPly 9
    window->OnMovesPrevious();
    EXPECT_EQ(state.CurrentPly, 1);
    window->OnMovesNext();
    EXPECT_EQ(state.CurrentPly, 2);
    EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq c3 0 1");
    window->OnMovesLast();
    EXPECT_EQ(state.CurrentPly, 9);
    window->OnMovesNext();
    EXPECT_EQ(state.CurrentPly, 9);
    window->OnMovesBegin();
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(backend.Bells(), 0);

    // An analysis that began at ply 5: nothing before it can be reached.
    window->Viewer.hscPGNMove.SetValue(5);
    state.AnalysisMode = true;
    state.AnalysisReturnPly = 5;
    const std::string before = Fen();
    window->OnMovesBegin();
    window->OnMovesPrevious();
    EXPECT_EQ(backend.Bells(), 2);
    EXPECT_EQ(state.CurrentPly, 5);
    EXPECT_EQ(Fen(), before);
    state.AnalysisMode = false;
}

TEST_F(PgnViewerTest, LoadMessagesAreShownInBoxesAndTheBoardAgrees) {
    WriteGames(
        "[Event \"Bad move\"]\n\n1. e4 e5 2. Ke3 Nc6 *\n\n"
        "[Event \"Bad FEN\"]\n[SetUp \"1\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *\n\n"
        "[Event \"Bad square\"]\n\n1. e4 e5 2. Nf9 *\n\n"
        "[Event \"Set up\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 7\"]\n\n7... Kd7 8. e4 *\n");
    Open();
    backend.PushBoxAnswer(forms::kIdOk);
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error in game score near  e5 2. Ke3 Nc6 *\r\n"}));
    EXPECT_EQ(state.LastPly, 3);  // the game can be stepped to the last good position
    EXPECT_EQ(window->Viewer.hscPGNMove.Max(), 3);

    backend.PushBoxAnswer(forms::kIdOk);
    window->Viewer.hscPGNGame.SetValue(2);
    EXPECT_EQ(BoxTexts().back(), "The FEN description in this game is erroneous");
    EXPECT_EQ(window->Header.txtEvent.Text(), "Bad FEN");
    EXPECT_EQ(window->Moves.txtPGNMoves.Text(), "1. e4 *\r\n");
    EXPECT_EQ(state.LastPly, 1);
    EXPECT_EQ(window->Viewer.hscPGNMove.Max(), 1);
    EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[1], 0), "8/8/8/8/8/8/8/8");
    for (int s = 0; s < 64; ++s) EXPECT_EQ(window->Board.lblSquare[s].Caption(), " ") << s;

    backend.PushBoxAnswer(forms::kIdOk);
    backend.PushBoxAnswer(forms::kIdOk);
    window->Viewer.hscPGNGame.SetValue(3);
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], "Error designating rank of square");
    EXPECT_EQ(texts[3].rfind("Error in game score near ", 0), 0u);
    EXPECT_EQ(state.LastPly, 3);

    window->Viewer.hscPGNGame.SetValue(4);
    EXPECT_EQ(BoxTexts().size(), 4u);
    EXPECT_TRUE(state.SetupGame);
    EXPECT_EQ(state.StartFen, "4k3/8/8/8/8/8/4P3/4K3 b - - 0 7");
    EXPECT_EQ(state.LastPly, 3);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "Black moves");
    EXPECT_FALSE(backend.Starved());
}

TEST_F(PgnViewerTest, FilesThatCannotBeBrowsedAreReportedAndLoseNothing) {
    Open();
    window->Header.txtEvent.SetText("kept");
    // Missing file and a directory: a message naming it, the window as it was.
    for (const std::string& path : {dir.FilePath("missing.pgn"), dir.Path()}) {
        backend.PushBoxAnswer(forms::kIdOk);
        EXPECT_FALSE(window->OpenPgnFile(path));
        ASSERT_FALSE(backend.Boxes().empty());
        EXPECT_NE(backend.Boxes().back().text.find(path), std::string::npos);
        EXPECT_FALSE(state.PgnMode);
        EXPECT_TRUE(window->Moves.fraMoves.Visible());
        EXPECT_EQ(window->Header.txtEvent.Text(), "kept");
    }
    // A file without games: its message, an empty board in entry mode, no range.
    WriteGames("\n\n   \n", "empty.pgn");
    backend.PushBoxAnswer(forms::kIdOk);
    EXPECT_FALSE(window->OpenPgnFile(pgnPath));
    EXPECT_EQ(backend.Boxes().back().text, "No games in " + pgnPath);
    EXPECT_FALSE(state.PgnMode);
    EXPECT_TRUE(window->Moves.fraMoves.Visible());
    EXPECT_EQ(window->Viewer.hscPGNGame.Max(), 0);
    EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[1], 0), "8/8/8/8/8/8/8/8");
    EXPECT_FALSE(window->mnuEAnalyze.Enabled());
    EXPECT_FALSE(backend.Starved());
}

TEST_F(PgnViewerTest, EscStopsIndexingWithTheGamesFoundSoFar) {
    std::string text;
    for (int i = 1; i <= 400; ++i) text += "[Event \"" + std::to_string(i) + "\"]\n\n1. e4 e5 *\n\n";
    WriteGames(text);
    Open();
    window->PgnView.IndexProgressInterval = std::chrono::milliseconds(0);
    window->PgnView.IndexBufferSize = 64;
    // Input typed while indexing is passed over; Esc stops it.
    for (char c : std::string("abc")) backend.PushKey(static_cast<char32_t>(c));
    backend.PushKey(forms::kKeyEscape);
    backend.PushBoxAnswer(forms::kIdOk);
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    const int found = static_cast<int>(state.PgnGameCount);
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 400);
    EXPECT_EQ(window->Viewer.hscPGNGame.Max(), found);
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text,
              "Indexing stopped after " + std::to_string(found) + (found == 1 ? " game" : " games"));
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_TRUE(state.PgnMode);
    window->Viewer.hscPGNGame.SetValue(found);
    EXPECT_EQ(window->Header.txtEvent.Text(), std::to_string(found));

    // Stopped before the first game was complete: nothing to browse, entry mode.
    backend.PushKey(forms::kKeyEscape);
    backend.PushBoxAnswer(forms::kIdOk);
    EXPECT_FALSE(window->OpenPgnFile(pgnPath));
    EXPECT_EQ(backend.Boxes().back().text, "Indexing stopped after 0 games");
    EXPECT_FALSE(state.PgnMode);
    EXPECT_FALSE(backend.Starved());
}

TEST_F(PgnViewerTest, ACompressedFileFarFromItsOnlyAccessPointShowsProgressAndEscStops) {
    // About 15 MB of text in one zstd frame: reading a late game decodes all before it.
    constexpr int kGames = 110000;
    const std::string text = testfiles::NumberedGames(kGames);
    pgnPath = dir.FilePath("one.pgn.zst");
    testfiles::WriteFile(pgnPath, testfiles::ZstdFrames(text, text.size()));
    Open();
    window->PgnView.IndexProgressInterval = std::chrono::milliseconds(0);
    // Esc while the file is first decoded stops the indexing with the games found so far.
    backend.PushKey(forms::kKeyEscape);
    backend.PushBoxAnswer(forms::kIdOk);
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    EXPECT_GT(state.PgnGameCount, 0);
    EXPECT_LT(state.PgnGameCount, kGames);
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text.find("Indexing stopped after "), 0u);

    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    ASSERT_EQ(state.PgnGameCount, kGames);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Game 1");
    // Esc while the last game is read: the box says so, game 1 stays shown.
    std::vector<std::string> captions;
    backend.PushAction([&] { captions.push_back(window->lblMsg.Caption()); });
    backend.PushKey(forms::kKeyEscape);
    backend.PushBoxAnswer(forms::kIdOk);
    window->Viewer.hscPGNGame.SetValue(kGames);
    ASSERT_EQ(backend.Boxes().size(), 2u);
    EXPECT_NE(backend.Boxes()[1].text.find("one.pgn.zst: reading was stopped"), std::string::npos)
        << backend.Boxes()[1].text;
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].find("Reading "), 0u) << captions[0];
    EXPECT_NE(captions[0].find("Esc stops"), std::string::npos) << captions[0];
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_EQ(window->Header.txtEvent.Text(), "Game 1");
    // Without Esc the reading goes on to the game.
    window->Viewer.hscPGNGame.SetValue(kGames - 1);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Game " + std::to_string(kGames - 1));
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_EQ(backend.Boxes().size(), 2u);
    EXPECT_FALSE(backend.Starved());
}

TEST(PgnViewerCaptions, ProgressFitsTheMessageLine) {
    EXPECT_EQ(LongReadProgressCaption(45, 100), "Reading 45%  Esc stops");
    EXPECT_LE(LongReadProgressCaption(100, 100).size(), 24u);
    EXPECT_EQ(IndexProgressCaption(10), "Game 10  Esc stops");
    EXPECT_EQ(IndexProgressCaption(123456789), "Game 123456789");
    EXPECT_LE(IndexProgressCaption(1234567).size(), 24u);
}

// A whole game on one line, as online exports write it (a clock comment after every move):
// the moves box wraps it into rows, and a click on a move far along shows its position.
TEST_F(PgnViewerTest, AOneLineGameWrapsAndAClickFarAlongShowsThatMove) {
    std::string line;
    for (int n = 1; n <= 60; ++n) {
        const bool out = n % 2 == 1;  // the knights go out and come back in turn
        line += std::to_string(n) + (out ? ". Nf3" : ". Ng1") + " { [%clk 0:02:59] } " +
                std::to_string(n) + (out ? "... Nf6" : "... Ng8") + " { [%clk 0:02:58] } ";
    }
    line += "*";
    ASSERT_GT(line.size(), 3000u);
    WriteGames("[Event \"Blitz\"]\n[Result \"*\"]\n\n" + line + "\n");
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    Play();
    forms::TextBox& box = window->Moves.txtPGNMoves;
    EXPECT_EQ(box.Text(), line + "\r\n");  // the text keeps its one line
    EXPECT_GT(box.RowCount(), 40);

    // Scroll down until "57. Nf3" is on screen, then click on its move.
    const forms::Rect rect = box.ScreenRect();
    const int textRows = box.Height() - 1;  // the horizontal bar takes the last row
    int clickX = -1, clickY = -1;
    for (int top = 0; top < box.RowCount() && clickX < 0; ++top) {
        box.SetTopRow(top);
        app.Render();
        for (int dy = 0; dy < textRows && clickX < 0; ++dy) {
            std::string row;  // the moves are ASCII: one byte per cell
            for (int dx = 0; dx < box.Width() - 1; ++dx)
                row += static_cast<char>(backend.CellAt(rect.x + dx, rect.y + dy).ch);
            const std::size_t at = row.find("57. Nf3");
            if (at != std::string::npos) clickX = static_cast<int>(at) + 4, clickY = dy;
        }
    }
    ASSERT_GE(clickX, 0);
    EXPECT_GT(box.TopRow(), 30);
    backend.PushClickOn(box, clickX, clickY);
    Play();
    EXPECT_EQ(box.SelStart(), static_cast<int>(line.find("57. Nf3")) + 4);
    EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 113 57");
    EXPECT_EQ(box.Text().substr(static_cast<std::size_t>(box.MarkStart()),
                                static_cast<std::size_t>(box.MarkLength())),
              "Nf3");

    // The last move, reached by the move scroll bar from the top, is marked in view.
    box.SetTopRow(0);
    window->Viewer.hscPGNMove.SetValue(window->Viewer.hscPGNMove.Max());
    app.Render();
    EXPECT_EQ(box.MarkStart(), static_cast<int>(line.rfind("Ng8")));
    bool markShown = false;
    for (int dy = 0; dy < textRows; ++dy)
        for (int dx = 0; dx < box.Width() - 1; ++dx)
            markShown |= backend.CellAt(rect.x + dx, rect.y + dy).bg == 3;
    EXPECT_TRUE(markShown);
}

TEST_F(PgnViewerTest, LegalMovesAreListedInABoxAndKeptInTheSession) {
    Open();
    backend.PushBoxAnswer(forms::kIdOk);
    window->mnuVLegal.Click();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    const std::string text = backend.Boxes()[0].text;
    EXPECT_EQ(text.rfind("White has  20 legal moves:\r\nPa2a3 Pa2a4 ", 0), 0u);
    EXPECT_NE(text.find("Ng1f3 Ng1h3 "), std::string::npos);
    EXPECT_EQ(state.LegalMovesText, text);
    EXPECT_EQ(backend.Boxes()[0].kind, forms::kMbOkOnly);

    // After 1. e4 in a PGN game, Black's moves.
    WriteGames("[Event \"x\"]\n\n1. e4 *\n");
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    window->Viewer.hscPGNMove.SetValue(2);
    backend.PushBoxAnswer(forms::kIdOk);
    window->mnuVLegal.Click();
    EXPECT_EQ(backend.Boxes().back().text.rfind("Black has  20 legal moves:\r\nNb8a6 Nb8c6 Ng8f6 Ng8h6 Pa7a6 ", 0), 0u);
}

TEST_F(PgnViewerTest, ALongFileNameShowsItsEndInTheMovesCaption) {
    const std::string name = std::string(70, 'x') + "-club-championship-2024-round-7.pgn";
    WriteGames(kThreeGames, name);
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    Play();
    const std::string caption = window->Moves.fraPGNMoves.Caption();
    EXPECT_EQ(caption.rfind("Moves from \u2026", 0), 0u) << caption;
    EXPECT_EQ(forms::DisplayWidth(caption), 76u);
    EXPECT_NE(Row(13).find("xxx-club-championship-2024-round-7.pgn \u2510"), std::string::npos)
        << Row(13);
}

TEST_F(PgnViewerTest, DiagnosticsShowsTheIndexAndKeepsACopyInTheSettingsDirectory) {
    WriteGames(kThreeGames);
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    const std::string settingsDir = dir.FilePath("settings");
    ASSERT_EQ(::mkdir(settingsDir.c_str(), 0700), 0);
    state.ConfigFilePath = settingsDir + "/do-zeza.ini";
    state.DiagnosticsDumpPath = dir.FilePath("TempData.Tmp");
    std::string shown, caption;
    backend.PushAction([&] {
        forms::Form* viewer = app.ActiveForm();
        ASSERT_NE(viewer, nullptr);
        caption = viewer->Caption();
        auto* box = dynamic_cast<forms::TextBox*>(viewer->Find("txtAnnot"));
        ASSERT_NE(box, nullptr);
        shown = box->Text();
    });
    backend.PushKey(forms::kKeyEscape);
    window->mnuHDiag.Click();

    const std::string games = kThreeGames;
    const std::string second = std::to_string(games.find("[Event \"Second") + 1);
    const std::string third = std::to_string(games.find("[Event \"Third") + 1);
    const std::string dump = " 1  1  13 \r\n 2  " + second + "  4 \r\n 3  " + third + "  3 \r\n";
    const std::string copyPath = settingsDir + "/TempData.Tmp";
    std::ifstream in(copyPath, std::ios::binary);
    const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy, dump);
    EXPECT_EQ(caption, "Diagnostics");
    EXPECT_EQ(shown, "A copy of this text is in " + copyPath + "\r\n\r\n" +
                         pgn::GameIndexTable(dump));
    EXPECT_EQ(shown.find("      Game       First byte      Lines\r\n         1                1"),
              shown.find("\r\n\r\n") + 4);
    EXPECT_TRUE(backend.Boxes().empty());
    EXPECT_NE(app.ActiveForm(), nullptr);
    EXPECT_EQ(app.ActiveForm(), &window->Annotrix);
}

}  // namespace
}  // namespace ui::testing

namespace ui::testing {
namespace {

// A game of a variant that is not played opens with a message, its text in the moves box and
// only its start position to step to; the Chess960 game after it replays its castling.
TEST_F(PgnViewerTest, AnotherVariantIsShownNotReplayedAndChess960Replays) {
    WriteGames(
        "[Event \"Zh\"]\n[Variant \"Crazyhouse\"]\n[Result \"*\"]\n\n"
        "1. e4 d5 2. exd5 Qxd5 3. N@f3 *\n\n"
        "[Event \"960\"]\n[Variant \"Chess960\"]\n[SetUp \"1\"]\n"
        "[FEN \"qnrbbkrn/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKRN w KQkq - 0 1\"]\n[Result \"*\"]\n\n"
        "1. O-O O-O *\n");
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    Play();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{pgn::OtherVariantMessage("Crazyhouse")}));
    EXPECT_EQ(window->Moves.txtPGNMoves.Text(), "1. e4 d5 2. exd5 Qxd5 3. N@f3 *\r\n");
    EXPECT_EQ(state.LastPly, 1);
    EXPECT_FALSE(state.PgnTextEdited);

    window->Viewer.hscPGNGame.SetValue(2);
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(state.LastPly, 3);
    window->Viewer.hscPGNMove.SetValue(3);
    EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[1], 1),
              "qnrbbrkn/pppppppp/8/8/8/8/PPPPPPPP/QNRBBRKN w - - 2 2");
}

}  // namespace
}  // namespace ui::testing
