// Moves entered on the board of a headless main window, by mouse clicks on the squares and
// by the keyboard cursor: the movetext with its numbers and signs, the messages, the stored
// positions, promotion, castling, moves refused for the king's safety, and the cursor.
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "pgn/fen.h"
#include "position/legal_moves.h"
#include "ui/move_entry.h"

namespace ui::testing {
namespace {

struct MoveEntryTest : MainWindowFixture {
    static int Sq(const char* name) { return position::Square::FromName(name)->Index(); }

    // Clicks squares in order ("e2", "e4", ...), playing the clicks at once.
    void Click(std::initializer_list<const char*> squares) {
        for (const char* s : squares) backend.PushClickOn(window->Board.lblSquare[Sq(s)], 1, 0);
        Play();
    }

    // Puts a position on the board as the start of a new game.
    void StartFrom(const std::string& fen) {
        const pgn::FenReadResult r = pgn::ReadFen(fen, position::PositionRecord{});
        ASSERT_TRUE(r.ok) << fen;
        state.PositionBuffers[1] = r.position;
        position::CopyPosition(state.PositionBuffers, position::kCopyCurrentToWork);
        state.LastPly = state.CurrentPly = 1;
        ASSERT_TRUE(state.PlyStoreFile.Write(1, position::EncodePositionRecord(r.position)));
        window->PaintBoard();
        Play();
    }

    position::PositionRecord Stored(int ply) {
        std::vector<std::uint8_t> bytes(position::kPositionRecordSize);
        EXPECT_TRUE(state.PlyStoreFile.Read(ply, bytes));
        return position::DecodePositionRecord(
            std::span<const std::uint8_t, position::kPositionRecordSize>(bytes.data(), bytes.size()));
    }

    std::string Fen() { return pgn::PositionToFen(state.PositionBuffers[1], 1); }
};

TEST_F(MoveEntryTest, AShortGameToMateByClicks) {
    Open();
    Click({"e2"});
    EXPECT_TRUE(state.PieceSelected);
    EXPECT_EQ(window->lblMsg.Caption(), "Place P where?");
    EXPECT_EQ(backend.Pointer(), forms::PointerShape::UpArrow);
    Click({"e4", "e7"});
    EXPECT_EQ(backend.Pointer(), forms::PointerShape::NoDrop);
    Click({"e5", "f1", "c4", "b8", "c6", "d1", "h5", "g8", "f6", "h5", "f7"});

    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# ");
    EXPECT_EQ(window->lblMsg.Caption(), "Mate!");
    EXPECT_EQ(window->Moves.txtMoves.SelStart(), static_cast<int>(window->Moves.txtMoves.Text().size()));
    EXPECT_EQ(state.CurrentPly, 8);
    EXPECT_EQ(state.LastPly, 8);
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(backend.Pointer(), forms::PointerShape::Default);
    EXPECT_TRUE(state.SideToMoveInCheck);
    EXPECT_EQ(window->Moves.lblMovesLastMove.Caption(), "4. Qxf7#");  // as the moves box writes it
    EXPECT_TRUE(window->Header.opt10.Value());                  // the game is over
    EXPECT_EQ(state.LegalMovesText.rfind("Black has  0 legal moves:", 0), 0u);

    // Every position is in the store, with its move; the last one is the one shown.
    const char* moves[] = {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7"};
    for (int ply = 2; ply <= 8; ++ply) EXPECT_EQ(position::LastMoveText(Stored(ply)), moves[ply - 2]);
    EXPECT_EQ(Stored(8), state.PositionBuffers[1]);
    EXPECT_EQ(state.PositionBuffers[1], state.PositionBuffers[2]);
    EXPECT_EQ(Fen(), "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4");
}

TEST_F(MoveEntryTest, CheckAndStalemateMessages) {
    Open();
    // Black king h8, White queen moving to g6 stalemates; to h5 checks.
    struct Case {
        const char* target;
        std::string text, message;
    } cases[] = {{"g6", "1. Qg6 ", "Stalemate"}, {"h1", "1. Qh1+ ", "Check!"}};
    for (const Case& c : cases) {
        window->Moves.txtMoves.SetText("");
        window->Header.optNoResult.SetValue(true);
        StartFrom("7k/8/5K2/8/8/8/8/6Q1 w - - 0 1");
        Click({"g1", c.target});
        EXPECT_EQ(window->Moves.txtMoves.Text(), c.text);
        EXPECT_EQ(window->lblMsg.Caption(), c.message);
        // Stalemate ends the game drawn; a check leaves the result open.
        EXPECT_EQ(window->Header.opt12.Value(), c.message == "Stalemate");
        EXPECT_EQ(window->Header.optNoResult.Value(), c.message != "Stalemate");
    }
    // Fool's mate, Black mating: the label carries the mate sign and Black wins.
    window->Header.optNoResult.SetValue(true);
    StartFrom("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2");
    Click({"d8", "h4"});
    EXPECT_EQ(window->Moves.lblMovesLastMove.Caption(), "2... Qh4#");
    EXPECT_TRUE(window->Header.opt01.Value());
}

TEST_F(MoveEntryTest, PromotionAsksForThePieceBeforeAnythingIsWritten) {
    Open();
    struct Case {
        std::vector<std::string> answers;  // input box answers in order
        std::vector<std::string> refusals;  // messages shown between them
        std::string san;
    } cases[] = {
        {{"q"}, {}, "a8=Q"},
        {{"Rook"}, {}, "a8=R"},
        {{"K", "", "b"}, {"You must select a Q R B or N!", "You must select a piece!"}, "a8=B"},
        {{"n"}, {}, "a8=N"},
    };
    for (const Case& c : cases) {
        window->Moves.txtMoves.SetText("");
        StartFrom("8/P6k/8/8/8/8/8/K7 w - - 0 1");
        backend.PushClickOn(window->Board.lblSquare[Sq("a7")], 1, 0);
        backend.PushClickOn(window->Board.lblSquare[Sq("a8")], 1, 0);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            backend.PushInputAnswer(c.answers[i]);
            if (i < c.refusals.size()) backend.PushBoxAnswer(forms::kIdOk);
        }
        const std::size_t boxesBefore = backend.Boxes().size();
        Play();
        EXPECT_EQ(window->Moves.txtMoves.Text(), "1. " + c.san + " ") << c.san;
        EXPECT_EQ(state.PositionBuffers[1].Squares[0].Piece, c.san.back());
        EXPECT_EQ(state.PositionBuffers[1].Squares[0].Colour, position::Side::White);
        std::vector<std::string> refusals;
        for (std::size_t i = boxesBefore; i < backend.Boxes().size(); ++i) {
            const forms::BoxRecord& box = backend.Boxes()[i];
            if (box.input)
                EXPECT_EQ(box.text, "Promote Pawn to: Q, R, B or N:");
            else
                refusals.push_back(box.text);
        }
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_EQ(state.LastPly, 2);
    }
}

TEST_F(MoveEntryTest, CastlingBothWaysByClickingTheKing) {
    Open();
    StartFrom("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Click({"e1", "g1", "e8", "c8"});
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. O-O O-O-O ");
    EXPECT_EQ(Fen(), "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2");
    EXPECT_EQ(window->Board.lblSquare[Sq("f1")].Caption(), "R");
    EXPECT_EQ(window->Board.lblSquare[Sq("h1")].Caption(), " ");
}

TEST_F(MoveEntryTest, AMoveLeavingTheKingAttackedIsRefusedWithAMessage) {
    Open();
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
    } cases[] = {
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2", "d3"},  // the bishop is pinned
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1", "e2"},    // the king steps into check
        {"4k3/8/8/8/8/8/8/4K2R b K - 0 1", "e8", "e7"},     // a legal reply, for contrast
    };
    for (const Case& c : cases) {
        window->Moves.txtMoves.SetText("1. e4 ");
        StartFrom(c.fen);
        const position::PositionRecord before = state.PositionBuffers[1];
        const std::size_t boxes = backend.Boxes().size();
        const bool legal = std::string(c.from) == "e8";
        backend.PushClickOn(window->Board.lblSquare[Sq(c.from)], 1, 0);
        backend.PushClickOn(window->Board.lblSquare[Sq(c.to)], 1, 0);
        if (!legal) backend.PushBoxAnswer(forms::kIdOk);
        Play();
        ASSERT_FALSE(app.Quitting());
        EXPECT_FALSE(state.PieceSelected);
        EXPECT_EQ(backend.Pointer(), forms::PointerShape::Default);
        EXPECT_EQ(state.PositionBuffers[1], state.PositionBuffers[2]);
        if (legal) {
            EXPECT_EQ(backend.Boxes().size(), boxes);
            EXPECT_EQ(state.LastPly, 2);
            continue;
        }
        ASSERT_EQ(backend.Boxes().size(), boxes + 1) << c.fen;
        EXPECT_EQ(backend.Boxes().back().text, "Illegal move. The king is in check.");
        EXPECT_EQ(state.PositionBuffers[1], before);
        EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 ");
        EXPECT_EQ(state.LastPly, 1);
    }
}

TEST_F(MoveEntryTest, PickUpRulesAndSilentCancels) {
    Open();
    window->lblMsg.SetCaption("old");
    Click({"e4"});  // an empty square while idle: only the message line is cleared
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_FALSE(state.PieceSelected);

    Click({"e7"});
    EXPECT_EQ(window->lblMsg.Caption(), "It is not B's move!");
    EXPECT_FALSE(state.PieceSelected);

    // An own piece as the target cancels; a third click picks up the new piece.
    Click({"e2", "d2"});
    EXPECT_FALSE(state.PieceSelected);
    Click({"d2"});
    EXPECT_TRUE(state.PieceSelected);
    EXPECT_EQ(state.SelectedSquare.Index(), Sq("d2"));
    // The same square again cancels without a message; a square out of reach says why.
    Click({"d2"});
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(window->lblMsg.Caption(), "");
    Click({"d2", "d5"});
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(window->lblMsg.Caption(), "Illegal move: a pawn cannot move there.");
    EXPECT_EQ(window->Moves.txtMoves.Text(), "");
    EXPECT_EQ(state.LastPly, 1);
}

TEST_F(MoveEntryTest, ABlackFirstMoveAndMovesFromEarlierPositions) {
    Open();
    StartFrom("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 12");
    Click({"g8", "f6"});
    EXPECT_EQ(window->Moves.txtMoves.Text(), "12... Nf6 ");

    backend.PushBoxAnswer(forms::kIdYes);  // the game entered so far is let go
    window->OnNewGame();
    Click({"e2", "e4", "e7", "e5", "g1", "f3", "b8", "c6"});
    ASSERT_EQ(state.LastPly, 5);
    // A move played at an earlier position replaces the rest of the line in the moves box,
    // as on the board.
    window->OnMovesPrevious();
    window->OnMovesPrevious();
    ASSERT_EQ(state.CurrentPly, 3);
    Click({"d2", "d4"});
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 e5 2. d4 ");
    EXPECT_EQ(state.LastPly, 4);
    EXPECT_EQ(state.CurrentPly, 4);

    window->OnMovesBegin();
    window->OnMovesNext();  // after 1. e4, Black to move
    Click({"c7", "c5"});
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 c5 ");
    EXPECT_EQ(state.LastPly, 3);
    EXPECT_EQ(window->Moves.lblMovesLastMove.Caption(), "1... c5");
}

TEST_F(MoveEntryTest, ThePositionSaysWhosePieceItIsWhateverTheColours) {
    state.BlackPieceColor = state.WhitePieceColor;  // both sides drawn alike
    Open();
    Click({"e2", "e4", "e7"});
    EXPECT_TRUE(state.PieceSelected);
    EXPECT_EQ(window->lblMsg.Caption(), "Place P where?");
    Click({"e5", "d7"});  // a Black piece with White to move
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(window->lblMsg.Caption(), "It is not B's move!");
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 e5 ");
}

TEST_F(MoveEntryTest, AnEnteredGameIsDroppedOnlyWhenTheUserLetsItGo) {
    const std::string pgnPath = dir.FilePath("games.pgn");
    std::ofstream(pgnPath, std::ios::binary) << "[Event \"File\"]\n\n1. d4 d5 *\n";
    state.PgnDirectory = dir.Path();
    Open();
    struct Action {
        const char* name;
        std::function<void()> push;
    } actions[] = {
        {"New Game", [&] { backend.PushCtrl('n'); }},
        {"File Open", [&] {
             backend.PushCtrl('o');
             backend.PushAction([&] {
                 auto* box = dynamic_cast<forms::TextBox*>(app.ActiveForm()->Find("txtOpenFile"));
                 ASSERT_NE(box, nullptr);
                 box->SetText("games.pgn");
             });
             backend.PushKey(forms::kKeyEnter);
         }},
    };
    for (const Action& action : actions) {
        for (int answer : {forms::kIdNo, forms::kIdYes}) {
            SCOPED_TRACE(std::string(action.name) + (answer == forms::kIdYes ? ", Yes" : ", No"));
            backend.PushBoxAnswer(forms::kIdYes);  // whatever game came before goes
            window->OnNewGame();
            Click({"e2", "e4"});
            ASSERT_EQ(window->Moves.txtMoves.Text(), "1. e4 ");
            const std::size_t boxes = backend.Boxes().size();
            action.push();
            backend.PushBoxAnswer(answer);
            Play();
            ASSERT_EQ(backend.Boxes().size(), boxes + 1);
            EXPECT_EQ(backend.Boxes()[boxes].text, "Discard the game you entered?");
            EXPECT_EQ(backend.Boxes()[boxes].kind, forms::kMbYesNo);
            if (answer == forms::kIdNo) {
                EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 ");
                EXPECT_EQ(state.LastPly, 2);
                EXPECT_FALSE(state.PgnMode);
            } else if (std::string(action.name) == "New Game") {
                EXPECT_EQ(window->Moves.txtMoves.Text(), "");
                EXPECT_EQ(state.LastPly, 1);
            } else {
                EXPECT_TRUE(state.PgnMode);
                EXPECT_EQ(window->Header.txtEvent.Text(), "File");
            }
        }
    }
    // A game without moves goes without a question.
    backend.PushBoxAnswer(forms::kIdYes);
    window->OnNewGame();
    const std::size_t boxes = backend.Boxes().size();
    backend.PushCtrl('n');
    Play();
    EXPECT_EQ(backend.Boxes().size(), boxes);
}

TEST_F(MoveEntryTest, AStalePickUpNeverMovesTheWrongSide) {
    Open();
    Click({"e2", "e4", "g8"});
    ASSERT_TRUE(state.PieceSelected);
    // Stepping back leaves White to move with the knight picked up on g8.
    window->OnMovesBegin();
    Click({"f6"});
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(state.LastPly, 2);
    EXPECT_EQ(state.PositionBuffers[1].Squares[Sq("g8")].Piece, 'N');
}

TEST_F(MoveEntryTest, KeyboardCursorEntersTheSameMoves) {
    Open();
    // Tab reaches the board like any other control.
    bool reached = false;
    for (int i = 0; i < 60 && !reached; ++i) {
        backend.PushKey(forms::kKeyTab);
        Play();
        reached = window->Board.picBoard.HasFocus();
    }
    ASSERT_TRUE(reached);
    EXPECT_EQ(window->Board.picBoard.CursorSquare(), Sq("e2"));
    // The cursor stands in brackets on e2 (screen row 7, the board's seventh row).
    EXPECT_EQ(Row(7).substr(12, 3), "[P]");
    EXPECT_EQ(backend.CursorX(), 13);
    EXPECT_EQ(backend.CursorY(), 7);

    using forms::kKeyDown;
    using forms::kKeyEnter;
    using forms::kKeyLeft;
    using forms::kKeyRight;
    using forms::kKeyUp;
    const char32_t keys[] = {kKeyEnter, kKeyUp,    kKeyUp,   kKeyEnter,  // e2-e4
                             kKeyUp,    kKeyUp,    kKeyUp,   U' ',       // e7 ...
                             kKeyDown,  kKeyDown,  U' ',                 // ... e5
                             kKeyDown,  kKeyDown,  kKeyDown, kKeyDown,  kKeyRight, kKeyRight,
                             kKeyEnter,                                  // g1 ...
                             kKeyUp,    kKeyUp,    kKeyLeft, kKeyEnter}; // ... f3
    for (char32_t k : keys) backend.PushKey(k);
    Play();
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 e5 2. Nf3 ");
    EXPECT_EQ(state.CurrentPly, 4);
    EXPECT_EQ(state.LastPly, 4);
    EXPECT_EQ(window->Board.picBoard.CursorSquare(), Sq("f3"));

    // The cursor stops at the edges; Esc puts a picked-up piece down.
    for (int i = 0; i < 10; ++i) backend.PushKey(kKeyLeft);
    Play();
    EXPECT_EQ(window->Board.picBoard.CursorSquare(), Sq("a3"));
    backend.PushKey(kKeyUp);
    backend.PushKey(kKeyUp);
    backend.PushKey(kKeyUp);
    backend.PushKey(kKeyUp);
    backend.PushKey(kKeyEnter);  // the a7 pawn
    Play();
    ASSERT_TRUE(state.PieceSelected);
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_EQ(backend.Pointer(), forms::PointerShape::Default);
}

TEST_F(MoveEntryTest, AClickOnTheBoardMovesTheCursorThereAndMenusStillOpen) {
    Open();
    Click({"g1"});
    EXPECT_TRUE(window->Board.picBoard.HasFocus());
    EXPECT_EQ(window->Board.picBoard.CursorSquare(), Sq("g1"));
    EXPECT_TRUE(state.PieceSelected);
    // With the board focused, shortcut keys and the menu bar still reach their commands.
    window->Moves.txtMoves.SetText("1. e4 ");
    backend.PushCtrl('n');
    Play();
    EXPECT_EQ(window->Moves.txtMoves.Text(), "");
    Click({"g1"});
    backend.PushKey(forms::kKeyF1 + 9);  // F10 opens the menu bar on File
    backend.PushKey(forms::kKeyEnter);   // New Game
    window->Moves.txtMoves.SetText("1. e4 ");
    Play();
    EXPECT_EQ(window->Moves.txtMoves.Text(), "");
}

}  // namespace
}  // namespace ui::testing
