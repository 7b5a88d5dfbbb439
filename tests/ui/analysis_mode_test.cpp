// File Open through the file dialog, an analysis from a PGN position with the refused steps and
// Resume, and Set Ply to Display, in a headless main window.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "pgn/fen.h"
#include "platform/file_status.h"
#include "position/legal_moves.h"
#include "ui/analysis_mode.h"

namespace ui::testing {
namespace {

// Game 1 has 32 half-moves (LastPly 33); game 2 has 2.
const char* const kGames =
    "[Event \"Long\"]\n[Result \"*\"]\n\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O\n"
    "9. h3 Nb8 10. d4 Nbd7 11. c4 c6 12. cxb5 axb5 13. Nc3 Bb7 14. Bg5 b4 15. Nb1 h6\n"
    "16. Bh4 c5 *\n\n"
    "[Event \"Short\"]\n[Result \"*\"]\n\n1. d4 d5 *\n";

struct AnalysisTest : MainWindowFixture {
    std::string pgnPath;

    // Ply 1 is the starting position, so 32 half-moves end at ply 33. An ASSERT here leaves only
    // this helper, not the test that called it.
    void OpenWithGames() {
        pgnPath = dir.FilePath("games.pgn");
        std::ofstream(pgnPath, std::ios::binary) << kGames;
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgnPath));
        Play();
        ASSERT_EQ(state.LastPly, 33);
    }

    // The user drags the move scroll bar to position n.
    void ShowGamePly(int n) {
        // The value is set directly and no mouse event is queued. The check on CurrentPly also
        // catches an n beyond the end of the game shown.
        window->Viewer.hscPGNMove.SetValue(n);
        Play();
        ASSERT_EQ(state.CurrentPly, n);
    }

    // Reads the record of one ply straight from a store file, so a test can compare what was saved
    // with what is on the screen. A failed read is recorded as a test failure, but decoding still
    // goes on.
    position::PositionRecord Stored(platform::RecordFile& file, int ply) {
        std::vector<std::uint8_t> bytes(position::kPositionRecordSize);
        EXPECT_TRUE(file.Read(ply, bytes)) << ply;
        return position::DecodePositionRecord(
            std::span<const std::uint8_t, position::kPositionRecordSize>(bytes.data(), bytes.size()));
    }

    // Plays the first legal move of the position shown by two clicks on the board.
    void ClickFirstLegalMove() {
        // The value -1 marks that no move has been taken yet. The callback runs for each legal
        // move, but the test on from lets only the first one through. The same position therefore
        // gives the same move again, which the replay test relies on.
        int from = -1, to = -1;
        position::PositionRecord work = state.PositionBuffers[1];
        position::ForEachLegalMove(state.PositionBuffers[1], work,
                                   [&](const position::Move& m, const position::PositionRecord&) {
                                       // The comma keeps both assignments under the one if, so
                                       // from and to belong to the same move.
                                       if (from < 0) from = m.from.Index(), to = m.to.Index();
                                   });
        // A position without legal moves stops here, before -1 could be used as an index into the
        // squares.
        ASSERT_GE(from, 0);
        backend.PushClickOn(window->Board.lblSquare[from], 1, 0);
        backend.PushClickOn(window->Board.lblSquare[to], 1, 0);
        Play();
    }

    // Runs File Open with the name typed into the dialog's name box, then OK (Enter).
    void FileOpenTyping(const std::string& name, std::function<void()> beforeOk = {}) {
        // The whole exchange is queued first and runs in Play: Ctrl+O opens the dialog, the action
        // fills in the name, and Enter confirms it. The action captures the name and beforeOk by
        // value because it runs later than the line that queues it.
        backend.PushCtrl('o');
        backend.PushAction([this, name, beforeOk] {
            forms::Form* dialog = app.ActiveForm();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Caption(), "File Open");
            auto* box = dynamic_cast<forms::TextBox*>(dialog->Find("txtOpenFile"));
            ASSERT_NE(box, nullptr);
            box->SetText(name);
            // Runs with the dialog open and the name typed, just before Enter, so a test can
            // change the disk at that moment.
            if (beforeOk) beforeOk();
        });
        backend.PushKey(forms::kKeyEnter);
        Play();
    }
};

TEST(PlySelectionRules, Answers) {
    // The value is compared only for valid answers. Fractions are rounded, so "2.6" gives 3, and
    // negative numbers are accepted. A plain "0" is valid while "00" is refused.
    struct Case {
        const char* answer;
        bool valid;
        int value;
    } cases[] = {{"1", true, 1},   {"999", true, 999}, {"0", true, 0},  {"-4", true, -4},
                 {"25", true, 25}, {"2.6", true, 3},   {"x", false, 0}, {"00", false, 0},
                 {"abc", false, 0}};
    for (const Case& c : cases) {
        const PlySelectionAnswer r = ReadPlySelection(c.answer);
        EXPECT_EQ(r.valid, c.valid) << c.answer;
        if (c.valid) {
            EXPECT_EQ(r.value, c.value) << c.answer;
        } else {
            EXPECT_EQ(r.message, std::string(c.answer) + " is not a valid selection.");
        }
    }
}

TEST_F(AnalysisTest, FileOpenShowsGameOneAtItsFirstPositionWhateverTheRule) {
    pgnPath = dir.FilePath("games.pgn");
    std::ofstream(pgnPath, std::ios::binary) << kGames;
    state.PgnDirectory = dir.Path();
    // The rule 999 asks for the last position, which would be ply 33 here. Ending at ply 1
    // therefore shows that File Open does not apply the rule.
    state.PlySelection = 999;
    Open();
    FileOpenTyping("games.pgn");
    EXPECT_TRUE(state.PgnMode);
    EXPECT_EQ(state.PgnSourceFile, pgnPath);  // one "/" between directory and name
    EXPECT_EQ(state.PgnDirectory, dir.Path());
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 1);
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(state.ChosenPly, 1);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 1);
    EXPECT_EQ(state.LastPly, 33);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Long");
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "White moves");
}

TEST_F(AnalysisTest, FileOpenCancelledOrUnreadableChangesNothing) {
    OpenWithGames();
    ShowGamePly(5);
    const std::string sub = dir.FilePath("more");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    std::ofstream(sub + "/gone.pgn") << kGames;
    // The dialog's directory now differs from that of the open game, so the checks can tell a kept
    // directory from one reset to the game's own.
    state.PgnDirectory = sub;

    backend.PushCtrl('o');
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_EQ(state.PgnDirectory, sub);  // the dialog's directory is kept
    EXPECT_EQ(state.PgnSourceFile, pgnPath);
    EXPECT_EQ(state.CurrentPly, 5);

    // The file goes away after the dialog listed it.
    const std::size_t boxes = backend.Boxes().size();
    FileOpenTyping("gone.pgn", [&] { std::remove((sub + "/gone.pgn").c_str()); });
    ASSERT_EQ(backend.Boxes().size(), boxes + 1);
    EXPECT_NE(backend.Boxes().back().text.find(sub + "/gone.pgn"), std::string::npos);
    EXPECT_NE(backend.Boxes().back().text.find("No such file"), std::string::npos);
    // The failed open must leave the old game in place: its file, its mode, its ply and its
    // header.
    EXPECT_EQ(state.PgnSourceFile, pgnPath);
    EXPECT_TRUE(state.PgnMode);
    EXPECT_EQ(state.CurrentPly, 5);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Long");
}

TEST_F(AnalysisTest, AMoveAtAnEarlierPositionOfTheAnalysisReplacesTheRestOfItsLine) {
    OpenWithGames();
    ShowGamePly(20);
    backend.PushKey(forms::kKeyF1 + 3);  // F4
    Play();
    ASSERT_TRUE(state.AnalysisMode);
    ClickFirstLegalMove();
    // Ply 20 comes after 19 half-moves, so the next one is Black's tenth and the text is "10... "
    // with one move. It is kept as the expected start of the line after the replay.
    const std::string oneMove = window->Moves.txtMoves.Text();
    ClickFirstLegalMove();
    ClickFirstLegalMove();
    // Three moves from ply 20 end at 23; two steps back then reach 21, the position after the
    // first of them.
    ASSERT_EQ(state.LastPly, 23);
    // Back to 21, and the same move as before played again: the line is as it was at 22.
    window->OnMovesPrevious();
    window->OnMovesPrevious();
    ASSERT_EQ(state.CurrentPly, 21);
    ClickFirstLegalMove();
    // The new move is stored as ply 22 and the old ply 23 is dropped. Without that cut LastPly
    // would stay at 23.
    EXPECT_EQ(state.LastPly, 22);
    const std::string text = window->Moves.txtMoves.Text();
    // The text must still begin with the first move and hold just one more after it. Leftovers of
    // the old line would add spaces beyond the four counted below.
    EXPECT_EQ(text.rfind(oneMove, 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 4) << text;  // "10... a 11. b "
}

TEST_F(AnalysisTest, AnalysisFromPlyTwentyRefusesStepsBeforeItAndResumeReturns) {
    OpenWithGames();
    ShowGamePly(20);
    // A copy taken before the analysis starts. It is compared later with the analysis store, the
    // game store and the position shown after Resume.
    const position::PositionRecord gamePly20 = state.PositionBuffers[1];
    backend.PushKey(forms::kKeyF1 + 3);  // F4
    Play();
    ASSERT_TRUE(state.AnalysisMode);
    EXPECT_FALSE(state.PgnMode);
    EXPECT_EQ(state.AnalysisReturnPly, 20);
    EXPECT_TRUE(window->Moves.fraMoves.Visible());
    EXPECT_FALSE(window->Viewer.fraPGNControls.Visible());
    EXPECT_FALSE(window->mnuEAnalyze.Enabled());
    EXPECT_FALSE(window->mnuFRevise.Enabled());
    EXPECT_TRUE(window->mnuEResume.Enabled());
    EXPECT_TRUE(platform::PathExists(state.AnalysisStorePath));
    EXPECT_EQ(Stored(state.AnalysisStoreFile, 20), gamePly20);
    // The analysis has a starting position of its own, the one at ply 20, and StartFen records it.
    // Resume has to empty it again.
    EXPECT_EQ(state.StartFen, pgn::PositionToFen(gamePly20, 1));
    EXPECT_EQ(window->Moves.txtMoves.Text(), "");

    // Before any move the line holds only its first position.
    window->OnMovesLast();
    EXPECT_EQ(state.CurrentPly, 20);
    // Taken after the step to the last position, so the later checks count only the beeps of
    // refused steps.
    const int bells = backend.Bells();
    for (int i = 0; i < 3; ++i) ClickFirstLegalMove();
    EXPECT_EQ(state.CurrentPly, 23);
    EXPECT_EQ(state.LastPly, 23);
    EXPECT_EQ(window->Moves.txtMoves.Text().rfind("10... ", 0), 0u) << window->Moves.txtMoves.Text();
    // Each new record must carry a move of its own; a store that kept writing the starting record
    // would fail here.
    for (int ply = 21; ply <= 23; ++ply)
        EXPECT_NE(Stored(state.AnalysisStoreFile, ply).LastMove, gamePly20.LastMove);
    EXPECT_EQ(Stored(state.AnalysisStoreFile, 23), state.PositionBuffers[1]);

    // Steps stay between 20 and 23; before 20 they only beep.
    window->OnMovesBegin();
    // The beginning would be ply 1, which lies before the analysis. The step is refused as a whole
    // and the display stays at 23 instead of stopping at 20.
    EXPECT_EQ(state.CurrentPly, 23);
    EXPECT_EQ(backend.Bells(), bells + 1);
    for (int i = 0; i < 3; ++i) window->OnMovesPrevious();
    EXPECT_EQ(state.CurrentPly, 20);
    EXPECT_EQ(state.PositionBuffers[1], gamePly20);
    window->OnMovesPrevious();
    EXPECT_EQ(state.CurrentPly, 20);
    // Three steps back from 23 to 20 are allowed and silent. Only the fourth is refused, so the
    // total since the baseline is two beeps.
    EXPECT_EQ(backend.Bells(), bells + 2);
    window->OnMovesLast();
    EXPECT_EQ(state.CurrentPly, 23);
    // The game's store is untouched.
    EXPECT_EQ(Stored(state.PlyStoreFile, 20), gamePly20);

    backend.PushKey(forms::kKeyF1 + 3, false, true);  // Ctrl+F4, on a hidden menu item
    Play();
    EXPECT_FALSE(state.AnalysisMode);
    EXPECT_TRUE(state.PgnMode);
    EXPECT_TRUE(window->Viewer.fraPGNControls.Visible());
    EXPECT_EQ(state.CurrentPly, 20);
    EXPECT_EQ(state.ChosenPly, 20);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 20);
    EXPECT_EQ(state.PositionBuffers[1], gamePly20);
    // LastPly was 23 during the analysis, so Resume must bring back the game's own 33, or the
    // later plies would be out of reach.
    EXPECT_EQ(state.LastPly, 33);
    EXPECT_EQ(window->Moves.txtMoves.Text(), "");
    EXPECT_EQ(state.StartFen, "");
    // Leaving the analysis also removes its store file from the disk.
    EXPECT_FALSE(platform::PathExists(state.AnalysisStorePath));
    EXPECT_TRUE(window->mnuEAnalyze.Enabled());
    EXPECT_TRUE(window->mnuFRevise.Enabled());
    EXPECT_FALSE(window->mnuEResume.Enabled());
    // The whole game can be reached again.
    window->Viewer.hscPGNMove.SetValue(33);
    EXPECT_EQ(state.CurrentPly, 33);
}

TEST_F(AnalysisTest, AClickOnTheBoardOffersAnAnalysis) {
    OpenWithGames();
    ShowGamePly(3);  // after 1. e4 e5, White to move
    const int d2 = position::Square::FromName("d2")->Index();
    backend.PushClickOn(window->Board.lblSquare[d2], 1, 0);
    // The answer is queued behind the click and is taken when the question appears.
    backend.PushBoxAnswer(forms::kIdNo);
    Play();
    EXPECT_EQ(backend.Boxes().back().text, "Do you want to analyze this position?");
    EXPECT_EQ(backend.Boxes().back().kind, forms::kMbYesNo + forms::kMbDefaultButton2);
    EXPECT_FALSE(state.AnalysisMode);
    EXPECT_TRUE(state.PgnMode);
    // After No, the clicked piece must not stay picked up, or the next click would be taken as its
    // target.
    EXPECT_FALSE(state.PieceSelected);

    backend.PushClickOn(window->Board.lblSquare[d2], 1, 0);
    backend.PushBoxAnswer(forms::kIdYes);
    // After Yes, the first click still counts and d2 stays picked up, so one more click on d4
    // completes the move. Ply 3 is White's second move, which gives "2. d4 " and LastPly 4.
    backend.PushClickOn(window->Board.lblSquare[position::Square::FromName("d4")->Index()], 1, 0);
    Play();
    EXPECT_TRUE(state.AnalysisMode);
    EXPECT_EQ(state.AnalysisReturnPly, 3);
    EXPECT_EQ(window->Moves.txtMoves.Text(), "2. d4 ");
    EXPECT_EQ(state.LastPly, 4);
}

TEST_F(AnalysisTest, FileOpenOrSetupResumedDuringAnAnalysisEndsItCleanly) {
    OpenWithGames();
    state.PgnDirectory = dir.Path();
    // The analysis is left in two ways in turn, each time from ply 10: first by opening a file,
    // then by Setup and its Resume button.
    ShowGamePly(10);
    window->OnAnalyze();
    ClickFirstLegalMove();
    ASSERT_TRUE(state.AnalysisMode);
    FileOpenTyping("games.pgn");
    EXPECT_FALSE(state.AnalysisMode);
    EXPECT_TRUE(state.PgnMode);
    // The store must be closed as well as deleted, since the next analysis below opens one again.
    EXPECT_FALSE(state.AnalysisStoreFile.IsOpen());
    EXPECT_FALSE(platform::PathExists(state.AnalysisStorePath));
    EXPECT_TRUE(window->mnuFRevise.Enabled());
    EXPECT_FALSE(window->mnuEResume.Enabled());
    EXPECT_EQ(state.CurrentPly, 1);

    ShowGamePly(10);
    window->OnAnalyze();
    ASSERT_TRUE(state.AnalysisMode);
    backend.PushCtrl('s');
    Play();
    ASSERT_TRUE(window->mnuESetup.Checked());
    // Until Resume starts a new game, Cancel can still go back to the analysis.
    EXPECT_TRUE(platform::PathExists(state.AnalysisStorePath));
    // This button belongs to the Setup panel and starts a new game from the position set up. It is
    // not the menu's Resume, which goes back to the PGN game.
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    EXPECT_FALSE(state.AnalysisMode);
    EXPECT_FALSE(platform::PathExists(state.AnalysisStorePath));
    EXPECT_FALSE(state.PgnFile.IsOpen());
    // The new game's positions go to the game's own store and its first position is reachable.
    ClickFirstLegalMove();
    EXPECT_EQ(state.LastPly, 2);
    // During an analysis from ply 10 this step was refused. Reaching ply 1 shows that the lower
    // limit went away with the analysis.
    window->OnMovesBegin();
    EXPECT_EQ(state.CurrentPly, 1);
    // The first position must match StartFen, so the new game's store holds its own start and not
    // a record of the old game.
    EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[1], 1), state.StartFen);
}

TEST_F(AnalysisTest, FileOpenFromSetupModeLeavesSetupCompletely) {
    pgnPath = dir.FilePath("games.pgn");
    std::ofstream(pgnPath, std::ios::binary) << kGames;
    state.PgnDirectory = dir.Path();
    Open();
    backend.PushCtrl('n');
    backend.PushCtrl('s');
    Play();
    ASSERT_TRUE(state.SetupMode);
    FileOpenTyping("games.pgn");

    // Each part of Setup mode is checked by itself: the flag, the menu's check mark, the panel,
    // and the header and moves panels that should be shown again.
    EXPECT_FALSE(state.SetupMode);
    EXPECT_FALSE(window->mnuESetup.Checked());
    EXPECT_FALSE(window->Setup.fraSetup.Visible());
    EXPECT_TRUE(window->Header.fraHead.Visible());
    EXPECT_TRUE(window->Moves.fraPGNMoves.Visible());
    EXPECT_TRUE(state.PgnMode);
    EXPECT_TRUE(window->mnuEAnalyze.Enabled());

    // A board click asks for an analysis and then picks the piece up; no square is edited.
    const int e2 = position::Square::FromName("e2")->Index();
    // The caption is noted before the click, so a square changed by leftover Setup handling would
    // show up in the comparison at the end.
    const std::string before = window->Board.lblSquare[e2].Caption();
    backend.PushClickOn(window->Board.lblSquare[e2], 1, 0);
    backend.PushBoxAnswer(forms::kIdYes);
    Play();
    EXPECT_EQ(backend.Boxes().back().text, "Do you want to analyze this position?");
    EXPECT_TRUE(state.AnalysisMode);
    EXPECT_TRUE(state.PieceSelected);
    EXPECT_EQ(window->Board.lblSquare[e2].Caption(), before);
}

TEST_F(AnalysisTest, MoveLabelsSpeakOfThePositionShownAcrossAnalyzeAndResume) {
    OpenWithGames();
    ShowGamePly(2);  // after 1. e4, Black to move
    ASSERT_EQ(window->Viewer.lblPGNMove.Caption(), "1. e4");
    backend.PushKey(forms::kKeyF1 + 3);  // F4
    Play();
    ASSERT_TRUE(state.AnalysisMode);
    EXPECT_EQ(window->Moves.lblMovesLastMove.Caption(), "1. e4");
    ClickFirstLegalMove();
    const std::string analysed = window->Moves.lblMovesLastMove.Caption();
    // The move shown is Black's reply to 1. e4, so its label begins with "1... ". The move itself
    // is left open because it depends on the order in which legal moves are found.
    EXPECT_EQ(analysed.rfind("1... ", 0), 0u) << analysed;
    backend.PushKey(forms::kKeyF1 + 3, false, true);  // Ctrl+F4
    Play();
    ASSERT_FALSE(state.AnalysisMode);
    // The label goes back to the game's move at ply 2 and must not keep the analysed one.
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. e4");
}

TEST_F(AnalysisTest, SetPlyToDisplayRules) {
    OpenWithGames();
    struct Case {
        std::string answer;
        int game;
        int expectedRule, expectedPly;
        std::string message;  // a refusal
    } cases[] = {
        {"-4", 1, -4, 29, ""},
        {"999", 1, 999, 33, ""},
        {"x", 1, 999, 33, "x is not a valid selection."},
        {"25", 2, 25, 3, ""},
        {"1", 1, 1, 1, ""},
        {"0", 1, 0, 20, ""},  // the ply last chosen with the scroll bar
    };
    for (const Case& c : cases) {
        // Choosing ply 20 sets the position that the answer 0 returns to. It works here because
        // the row before has already switched back to game 1; game 2 has no ply 20.
        if (c.answer == "0") ShowGamePly(20);
        if (window->Viewer.hscPGNGame.Value() != c.game) window->Viewer.hscPGNGame.SetValue(c.game);
        // A value that no row expects, so a pass means the position was really shown anew. This
        // holds for the refused "x" too: the old rule 999 is applied again and gives 33.
        state.CurrentPly = 2;
        const std::size_t boxes = backend.Boxes().size();
        // The command waits for an answer, so it runs as a queued action with the answer queued
        // behind it. A refused answer needs one more, OK, for the message.
        backend.PushAction([this] { window->OnSetPlyToDisplay(); });
        backend.PushInputAnswer(c.answer);
        if (!c.message.empty()) backend.PushBoxAnswer(forms::kIdOk);
        Play();
        ASSERT_GE(backend.Boxes().size(), boxes + 1);
        const forms::BoxRecord& ask = backend.Boxes()[boxes];
        EXPECT_EQ(ask.title, "Position Selection Options");
        EXPECT_EQ(ask.defaultText, "0");
        // The rule counts half-moves, which is why -10 is described as 5 moves before the end.
        EXPECT_EQ(ask.text,
                  "1=the starting position; 999=the ending position; 0=the last chosen position "
                  "(the default); -10=the position 5 moves before the end of the game.");
        if (!c.message.empty()) {
            EXPECT_EQ(backend.Boxes().back().text, c.message);
        }
        EXPECT_EQ(state.PlySelection, c.expectedRule) << c.answer;
        EXPECT_EQ(state.CurrentPly, c.expectedPly) << c.answer;
    }

    // An empty answer (or Cancel) changes nothing.
    backend.PushAction([this] { window->OnSetPlyToDisplay(); });
    backend.PushInputAnswer("");
    Play();
    EXPECT_EQ(state.PlySelection, 0);
    EXPECT_EQ(state.CurrentPly, 20);
}

TEST_F(AnalysisTest, SetPlyToDisplayWithoutAGameShownOnlyChangesTheRule) {
    OpenWithGames();
    ShowGamePly(12);
    window->OnAnalyze();
    ClickFirstLegalMove();
    // One move from ply 12 leads to 13, a position that belongs to the analysis. The rule 999 is
    // stored, but this record must stay on the screen.
    const position::PositionRecord shown = state.PositionBuffers[1];
    backend.PushAction([this] { window->OnSetPlyToDisplay(); });
    backend.PushInputAnswer("999");
    Play();
    EXPECT_EQ(state.PlySelection, 999);
    EXPECT_TRUE(state.AnalysisMode);
    EXPECT_EQ(state.CurrentPly, 13);
    EXPECT_EQ(state.PositionBuffers[1], shown);

    window->OnNewGame();  // no PGN file open any more
    const std::size_t boxes = backend.Boxes().size();
    backend.PushAction([this] { window->OnSetPlyToDisplay(); });
    backend.PushInputAnswer("-10");
    Play();
    EXPECT_EQ(state.PlySelection, -10);
    EXPECT_EQ(backend.Boxes().size(), boxes + 1);  // only the question
    // With no PGN game to apply it to, -10 is only remembered; the new game stays at its first
    // position and no further message appears.
    EXPECT_EQ(state.CurrentPly, 1);
}

}  // namespace
}  // namespace ui::testing
