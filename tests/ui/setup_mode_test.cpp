// Setup mode in a headless main window: entering it, the palette, placing and clearing, the
// board buttons, and leaving it: the checks that refuse a position, the castling questions,
// the en-passant box, the move number, and the new game that starts from the position.
#include <string>
#include <vector>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "pgn/fen.h"
#include "ui/setup_mode.h"

namespace ui::testing {
namespace {

// Drives setup mode the way a user would, through queued clicks and keys, and checks what the
// window shows and what the game state holds afterwards. Input goes into the backend first, with
// the answers to message boxes queued in the order the questions will come; Play() then works
// through it, so results are read only after that call. Resume either turns the edited board into
// a new game, seen in PositionBuffers[1] and StartFen, or refuses it with a box and stays in
// setup. The helpers wrap the recurring steps, and a test calls Open() before using them because
// they reach into the window.
struct SetupModeTest : MainWindowFixture {
    // Squares count from a8 along each rank down to h1, so c8 is 2 and e1 is 7 * 8 + 4 = 60. The
    // result of FromName is dereferenced unchecked: pass only real square names.
    static int Sq(const char* name) { return position::Square::FromName(name)->Index(); }

    void ClickSquare(const char* name) { backend.PushClickOn(window->Board.lblSquare[Sq(name)], 1, 0); }
    // Palette index of a piece: 2k White, 2k + 1 Black, k in the order K Q R B N P.
    void ClickPalette(int index) { backend.PushClickOn(window->Setup.lblPiece[index], 0, 0); }

    // For use when the move list is empty, as no answer is queued for the question about losing
    // moves. A failed ASSERT in a helper ends only the helper; the calling test runs on.
    void EnterSetup() {
        backend.PushCtrl('s');
        Play();
        ASSERT_TRUE(window->mnuESetup.Checked());
    }

    // Enters setup while moves are in the move list, answering Yes to the question.
    void EnterSetupOverMoves() {
        // The answer is queued behind the key because the box opens while the key is being
        // handled.
        backend.PushCtrl('s');
        backend.PushBoxAnswer(forms::kIdYes);
        Play();
        ASSERT_TRUE(window->mnuESetup.Checked());
    }

    // Clears the board and places pieces: {palette index, square}.
    void SetUp(std::initializer_list<std::pair<int, const char*>> pieces) {
        // Taking a list makes this an overload that hides the fixture's virtual SetUp() without
        // overriding it; GoogleTest still calls that one through the base class. Clearing first
        // means the board holds just the listed pieces, and the clear also unticks the castling
        // and en-passant boxes, so a test sets those afterwards.
        backend.PushClickOn(window->Setup.cmdClearBoard);
        for (const auto& [piece, square] : pieces) {
            ClickPalette(piece);
            ClickSquare(square);
        }
        Play();
    }

    // Take Boxes().size() before the action and pass it here: the result is then just the boxes
    // that action raised, in order, and an empty vector when it raised none.
    std::vector<std::string> BoxTextsSince(std::size_t first) {
        std::vector<std::string> out;
        for (std::size_t i = first; i < backend.Boxes().size(); ++i) out.push_back(backend.Boxes()[i].text);
        return out;
    }

    // Values follow the palette rule 2k + side: the knight has k = 4, so White's is 8, and the
    // pawn has k = 5, giving 10 for White and 11 for Black.
    static constexpr int kWK = 0, kBK = 1, kWQ = 2, kBQ = 3, kWR = 4, kBR = 5, kWN = 8, kWP = 10,
                         kBP = 11;
};

// The number is read from the front of the text: leading blanks are skipped, a sign counts, and
// reading stops at the first character that does not fit, so "15x" gives 15. A fraction is rounded
// (2.6 to 3), text without a number gives 0, and 99999999 is held at 32767, the top of a signed
// 16-bit value.
TEST(SetupModeRules, NumberAtStart) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"12", 12}, {" 7", 7}, {"abc", 0}, {"", 0}, {"2.6", 3}, {"-4", -4},
                 {"15x", 15}, {"99999999", 32767}};
    for (const Case& c : cases) EXPECT_EQ(NumberAtStart(c.text), c.value) << c.text;
}

TEST_F(SetupModeTest, EnteringAsksWhenMovesWouldBeLostAndPutsAPickedUpPieceDown) {
    Open();
    ClickSquare("e2");
    ClickSquare("e4");
    // A third click with no destination leaves Black's knight picked up, the half-finished move
    // that entering setup has to drop.
    ClickSquare("g8");
    Play();
    ASSERT_TRUE(state.PieceSelected);

    backend.PushCtrl('s');
    // Answering No must leave everything as it was: the mode stays off and the move list stays in
    // view.
    backend.PushBoxAnswer(forms::kIdNo);
    Play();
    EXPECT_FALSE(window->mnuESetup.Checked());
    EXPECT_TRUE(window->Moves.fraMoves.Visible());
    EXPECT_EQ(backend.Boxes().back().text, "Are you sure you want to enter setup?");
    EXPECT_EQ(backend.Boxes().back().kind, forms::kMbYesNoCancel);

    backend.PushCtrl('s');
    backend.PushBoxAnswer(forms::kIdYes);
    Play();
    EXPECT_TRUE(window->mnuESetup.Checked());
    // If the knight stayed selected, the first click in setup could be taken for the second half
    // of a move, so both the flag and the pointer shape are checked.
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(backend.Pointer(), forms::PointerShape::Default);
    EXPECT_TRUE(window->Setup.fraSetup.Visible());
    for (const forms::Frame* f : {&window->Header.fraHead, &window->Moves.fraMoves, &window->Moves.fraPGNMoves,
                                  &window->Viewer.fraPGNControls, &window->fraAnnot})
        EXPECT_FALSE(f->Visible()) << f->Name();
    EXPECT_FALSE(window->mnuEAnalyze.Enabled());
    // After 1. e4 Black is still to make his first move, so the number offered is 1.
    EXPECT_EQ(window->Setup.txtMoveNo.Text(), "1");
    // The board keeps the position it showed; the palette is a checkered two-row board.
    EXPECT_EQ(window->Board.lblSquare[Sq("e4")].Caption(), "P");
    EXPECT_EQ(window->Setup.lblPiece[0].ForeColor(), state.WhitePieceColor);
    EXPECT_EQ(window->Setup.lblPiece[1].ForeColor(), state.BlackPieceColor);
    // A palette square is light when index / 2 + index % 2 is even: index 0 gives 0, while 1 and 2
    // both give 1 and are dark.
    EXPECT_EQ(window->Setup.lblPiece[0].BackColor(), state.WhiteSquareColor);
    EXPECT_EQ(window->Setup.lblPiece[1].BackColor(), state.BlackSquareColor);
    EXPECT_EQ(window->Setup.lblPiece[2].BackColor(), state.BlackSquareColor);
}

// One palette click serves any number of board clicks until another choice is made, and "clear
// square" is a choice of the same kind.
TEST_F(SetupModeTest, PaletteChoiceStaysForManyClicksAndClearSquareClears) {
    Open();
    EnterSetup();
    ClickPalette(kWN);
    Play();
    EXPECT_EQ(window->lblMsg.Caption(), "Put WN where?");
    EXPECT_EQ(window->lblMsg.Alignment(), 0);
    EXPECT_EQ(window->lblMsg.ForeColor(), 15);
    EXPECT_EQ(window->lblMsg.BackColor(), 0);
    // Three squares after a single palette click: if the choice were dropped after the first
    // placement, e4 and f4 would not get a knight.
    for (const char* s : {"d4", "e4", "f4"}) ClickSquare(s);
    Play();
    for (const char* s : {"d4", "e4", "f4"}) {
        EXPECT_EQ(window->Board.lblSquare[Sq(s)].Caption(), "N");
        EXPECT_EQ(window->Board.lblSquare[Sq(s)].ForeColor(), state.WhitePieceColor);
    }
    ClickPalette(kBQ);
    Play();
    EXPECT_EQ(window->lblMsg.Caption(), "Put BQ where?");
    // For a Black piece the message moves to the other alignment and swaps its two colour numbers:
    // 15 on 0 for White becomes 0 on 15.
    EXPECT_EQ(window->lblMsg.Alignment(), 1);
    EXPECT_EQ(window->lblMsg.ForeColor(), 0);
    EXPECT_EQ(window->lblMsg.BackColor(), 15);

    backend.PushClickOn(window->Setup.lblClearSquare);
    Play();
    EXPECT_EQ(window->lblMsg.Caption(), "Clear what square?");
    // d4 holds a knight placed in setup and e2 a pawn from the starting position; both must go,
    // while e4 keeps its knight to show that only clicked squares are cleared.
    ClickSquare("d4");
    ClickSquare("e2");
    Play();
    // An empty square shows as the board shows it everywhere: one blank.
    EXPECT_EQ(window->Board.lblSquare[Sq("d4")].Caption(), " ");
    EXPECT_EQ(window->Board.lblSquare[Sq("e2")].Caption(), " ");
    EXPECT_EQ(window->Board.lblSquare[Sq("e4")].Caption(), "N");
    EXPECT_EQ(window->Moves.txtMoves.Text(), "");  // no move was entered
}

TEST_F(SetupModeTest, ClearBoardAndStartingPosition) {
    Open();
    EnterSetup();
    backend.PushClickOn(window->Setup.cmdClearBoard);
    Play();
    for (int s = 0; s < 64; ++s) EXPECT_EQ(window->Board.lblSquare[s].Caption(), " ");
    for (const forms::CheckBox* b : {&window->Setup.chkWKKSide, &window->Setup.chkWKQSide, &window->Setup.chkBKKSide,
                                     &window->Setup.chkBKQSide, &window->Setup.chkEnPassant})
        EXPECT_EQ(b->Value(), 0);
    // Focus moves on to Resume after the board is cleared.
    EXPECT_TRUE(window->Setup.cmdResume.HasFocus());
    backend.PushClickOn(window->Setup.cmdStartPos);
    Play();
    EXPECT_EQ(window->Board.lblSquare[Sq("e1")].Caption(), "K");
    EXPECT_EQ(window->Setup.chkWKKSide.Value(), 1);
    EXPECT_TRUE(window->Setup.optW2Move.Value());
}

TEST_F(SetupModeTest, KingAndRooksAtHomeAskAboutCastlingAndTheGameStartsThere) {
    Open();
    EnterSetup();
    // Black gets no rook on a8, which leaves three possible castling rights, and one of those is
    // ticked below.
    SetUp({{kWK, "e1"}, {kWR, "h1"}, {kWR, "a1"}, {kBK, "e8"}, {kBR, "h8"}});
    // Has to come after SetUp, since clearing the board unticks this box.
    window->Setup.chkBKKSide.SetValue(1);  // ticked already: not asked
    const std::size_t boxes = backend.Boxes().size();
    backend.PushClickOn(window->Setup.cmdResume);
    // Answers are matched to questions by order: king side before queen side. Black's king side is
    // ticked and his queen side has no rook, so two answers are enough.
    backend.PushBoxAnswer(forms::kIdYes);  // White's king side
    backend.PushBoxAnswer(forms::kIdNo);   // White's queen side
    Play();
    EXPECT_EQ(BoxTextsSince(boxes),
              (std::vector<std::string>{"Should White be able to castle on the King's side?",
                                        "Should White be able to castle on the Queen's side?"}));
    EXPECT_FALSE(window->mnuESetup.Checked());
    EXPECT_FALSE(window->Setup.fraSetup.Visible());
    EXPECT_TRUE(window->Header.fraHead.Visible());
    EXPECT_TRUE(window->Moves.fraMoves.Visible());
    EXPECT_TRUE(window->Moves.txtMoves.HasFocus());
    EXPECT_TRUE(window->Header.optNoResult.Value());
    EXPECT_EQ(window->Setup.chkWKKSide.Value(), 1);
    EXPECT_EQ(window->Setup.chkWKQSide.Value(), 0);
    EXPECT_EQ(window->Setup.chkBKQSide.Value(), 0);  // no rook on a8: cleared without a question
    // The rights field reads "Kk": K from the Yes, no Q from the No, k from the box ticked
    // beforehand.
    EXPECT_EQ(state.StartFen, "4k2r/8/8/8/8/8/8/R3K2R w Kk - 0 1");
    EXPECT_TRUE(state.SetupGame);
    // Ply 1 is the starting position itself, so a game without moves has LastPly 1 and the first
    // move makes it 2.
    EXPECT_EQ(state.LastPly, 1);
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(state.PositionBuffers[1], state.PositionBuffers[2]);
    EXPECT_EQ(window->lblMsg.Alignment(), 0);
    EXPECT_EQ(window->lblMsg.ForeColor(), 14);
    EXPECT_EQ(window->lblMsg.BackColor(), 7);
    // rfind with position 0 can match only at the start, so this is a "starts with" test; the
    // number of moves after it is left open.
    EXPECT_EQ(state.LegalMovesText.rfind("White has ", 0), 0u);
    std::vector<std::uint8_t> bytes(position::kPositionRecordSize);
    // The start position must also be in the ply store as record 1, not just in memory. Reading it
    // back, decoding it and writing it as FEN has to give the same text as StartFen.
    ASSERT_TRUE(state.PlyStoreFile.Read(1, bytes));
    EXPECT_EQ(pgn::PositionToFen(position::DecodePositionRecord(
                  std::span<const std::uint8_t, position::kPositionRecordSize>(bytes.data(), bytes.size())), 1),
              state.StartFen);

    // Play from it: castling is allowed on the king side only.
    for (const char* s : {"e1", "c1", "e1", "g1"}) ClickSquare(s);
    Play();
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. O-O ");
}

TEST_F(SetupModeTest, BlackToMoveAtMoveTwelve) {
    Open();
    EnterSetup();
    SetUp({{kWK, "g1"}, {kBK, "g8"}, {kWN, "b1"}, {kBP, "e7"}});
    window->Setup.optB2Move.SetValue(true);
    window->Setup.txtMoveNo.SetText("12");
    // No answers are queued: with the kings on g1 and g8 there is no castling right to ask about.
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    EXPECT_EQ(state.StartFen, "6k1/4p3/8/8/8/8/8/1N4K1 b - - 0 12");
    for (const char* s : {"e7", "e5", "b1", "c3"}) ClickSquare(s);
    Play();
    // A game that starts with Black to move writes its first move as "12...", and the number goes
    // up to 13 for White's reply.
    EXPECT_EQ(window->Moves.txtMoves.Text(), "12... e5 13. Nc3 ");

    // Without moves in the list Ctrl+S asks nothing, which EnterSetup relies on.
    window->Moves.txtMoves.SetText("");
    EnterSetup();
    window->Setup.txtMoveNo.SetText("abc");
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    // Text that is no number counts as 0, as in NumberAtStart, and 0 is accepted as a move number.
    EXPECT_EQ(state.PositionBuffers[1].FullmoveNumber, 0);
}

TEST_F(SetupModeTest, PositionsTheRulesCannotPlayAreRefusedAndSetupStaysOn) {
    Open();
    // Each position breaks one rule and must give exactly one message: a missing or doubled king,
    // a pawn on either end rank, or the side not to move standing in check. The queen on e4
    // reaches e8 up the open e-file; the one on a5 reaches e1 through b4, c3 and d2.
    struct Case {
        std::vector<std::pair<int, const char*>> pieces;
        bool blackToMove;
        std::string message;
    } cases[] = {
        {{{kWK, "e1"}}, false, std::string(position::kKingCountMessage)},
        {{{kWK, "e1"}, {kWK, "a1"}, {kBK, "e8"}}, false, std::string(position::kKingCountMessage)},
        {{{kWK, "e1"}, {kBK, "e8"}, {kWP, "a8"}}, false,
         "The pawn on a8 cannot stand on the first or last rank."},
        {{{kWK, "e1"}, {kBK, "e8"}, {kBP, "h1"}}, false,
         "The pawn on h1 cannot stand on the first or last rank."},
        {{{kWK, "e1"}, {kBK, "e8"}, {kWQ, "e4"}}, false,
         "The Black king is in check, but it is White's move."},
        {{{kWK, "e1"}, {kBK, "e8"}, {kBQ, "a5"}}, true,
         "The White king is in check, but it is Black's move."},
    };
    // Entered once for all cases, because every refusal keeps setup on and the next case carries
    // on from there.
    EnterSetup();
    for (const Case& c : cases) {
        // A copy, not a reference: the comparison after Resume would otherwise compare the buffer
        // with itself.
        const position::PositionRecord before = state.PositionBuffers[1];
        backend.PushClickOn(window->Setup.cmdClearBoard);
        for (const auto& [piece, square] : c.pieces) {
            ClickPalette(piece);
            ClickSquare(square);
        }
        if (c.blackToMove) backend.PushClickOn(window->Setup.optB2Move);
        Play();
        const std::size_t boxes = backend.Boxes().size();
        backend.PushClickOn(window->Setup.cmdResume);
        backend.PushBoxAnswer(forms::kIdOk);
        Play();
        EXPECT_EQ(BoxTextsSince(boxes), std::vector<std::string>{c.message});
        EXPECT_TRUE(window->mnuESetup.Checked());
        EXPECT_TRUE(window->Setup.fraSetup.Visible());
        EXPECT_EQ(state.PositionBuffers[1], before);
        // Puts the side to move back to White so that a case with Black to move does not affect
        // the one after it.
        window->Setup.optW2Move.SetValue(true);
    }
}

TEST_F(SetupModeTest, EnPassantEntries) {
    Open();
    // An entry needs exactly two characters. A bad file or rank gives its own message first and
    // the general one second, so those cases expect two boxes; a proper square on the wrong rank
    // gives the general one alone. The accepted entry comes last because the checks after the loop
    // read the game it starts.
    struct Case {
        std::string typed;
        std::vector<std::string> messages;  // empty: accepted
    } cases[] = {
        {"e", {"En Passant status has been incorrectly designated"}},
        {"e33", {"En Passant status has been incorrectly designated"}},
        {"x3", {"Error designating file of square", "En Passant status has been incorrectly designated"}},
        {"e9", {"Error designating rank of square", "En Passant status has been incorrectly designated"}},
        // With Black to move only a square of rank 3 can have been skipped.
        {"e6", {"En Passant status has been incorrectly designated"}},
        {"e4", {"En Passant status has been incorrectly designated"}},
        {"e3", {}},
    };
    for (const Case& c : cases) {
        // After a refused entry setup is still on, so this also shows that Ctrl+S pressed during
        // setup leaves it on.
        EnterSetup();
        // The starting position comes with its castling boxes ticked, so no castling question
        // mixes with the en-passant messages.
        backend.PushClickOn(window->Setup.cmdStartPos);
        Play();
        window->Setup.optB2Move.SetValue(true);
        window->Setup.chkEnPassant.SetValue(1);
        window->Setup.txtEnPassant.SetText(c.typed);
        const std::size_t boxes = backend.Boxes().size();
        backend.PushClickOn(window->Setup.cmdResume);
        // One OK for each expected message; the accepted entry raises no box and needs none.
        for (std::size_t i = 0; i < c.messages.size(); ++i) backend.PushBoxAnswer(forms::kIdOk);
        Play();
        EXPECT_EQ(BoxTextsSince(boxes), c.messages) << c.typed;
        EXPECT_EQ(window->mnuESetup.Checked(), !c.messages.empty()) << c.typed;
    }
    EXPECT_EQ(position::EnPassantText(state.PositionBuffers[1]), "e3");
    EXPECT_EQ(state.StartFen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1");
}

TEST_F(SetupModeTest, AnsweringNoToACastlingQuestionLeavesTheRightOff) {
    Open();
    EnterSetup();  // from the starting position, all four rights on
    // King and rook still stand at home, so an unticked box leads to a question instead of being
    // taken as a No. The other three boxes stay ticked and are not asked about.
    window->Setup.chkWKKSide.SetValue(0);
    backend.PushClickOn(window->Setup.cmdResume);
    backend.PushBoxAnswer(forms::kIdNo);
    Play();
    EXPECT_FALSE(window->mnuESetup.Checked());
    // The order is White king side, White queen side, Black king side, Black queen side; -1 means
    // the right exists and 0 that it does not.
    const auto& rights = state.PositionBuffers[1].CastlingRights;
    EXPECT_EQ(rights[0], 0);
    EXPECT_EQ(rights[1], -1);
    EXPECT_EQ(rights[2], -1);
    EXPECT_EQ(rights[3], -1);
}

TEST_F(SetupModeTest, KeyboardPlacesPiecesAtTheCursor) {
    Open();
    EnterSetup();
    backend.PushClickOn(window->Setup.cmdClearBoard);
    Play();
    window->Board.picBoard.SetFocus();
    window->Board.picBoard.SetCursorSquare(Sq("e1"));
    // The letter's case picks the side, as in FEN: capital K is White's king, small k Black's.
    backend.PushKey(U'K');
    // Seven steps up take the cursor from e1 to e8.
    for (int i = 0; i < 7; ++i) backend.PushKey(forms::kKeyUp);
    backend.PushKey(U'k');
    backend.PushKey(forms::kKeyLeft);
    backend.PushKey(U'q');
    backend.PushKey(forms::kKeyLeft);
    // Space repeats the last piece chosen, here the Black queen on c8; Delete then empties that
    // square, and the FEN below shows a queen on d8 only.
    backend.PushKey(U' ');  // the same choice again
    backend.PushKey(forms::kKeyDelete);
    Play();
    EXPECT_EQ(window->Board.lblSquare[Sq("e1")].Caption(), "K");
    EXPECT_EQ(window->Board.lblSquare[Sq("e1")].ForeColor(), state.WhitePieceColor);
    EXPECT_EQ(window->Board.lblSquare[Sq("e8")].Caption(), "K");
    // The caption is "K" for either side, so the colour is what tells the two kings apart.
    EXPECT_EQ(window->Board.lblSquare[Sq("e8")].ForeColor(), state.BlackPieceColor);
    EXPECT_EQ(window->Board.lblSquare[Sq("d8")].Caption(), "Q");
    EXPECT_EQ(window->Board.lblSquare[Sq("c8")].Caption(), " ");  // placed, then cleared
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    EXPECT_EQ(state.StartFen, "3qk3/8/8/8/8/8/8/4K3 w - - 0 1");
}

TEST_F(SetupModeTest, NewGameLeavesSetupModeAndBoardClicksPlayMovesAgain) {
    Open();
    EnterSetup();
    backend.PushCtrl('n');
    Play();
    EXPECT_FALSE(window->mnuESetup.Checked());
    EXPECT_FALSE(window->Setup.fraSetup.Visible());
    EXPECT_TRUE(window->Header.fraHead.Visible());
    EXPECT_TRUE(window->Moves.fraMoves.Visible());
    // With setup left, the same clicks must make a move again: e2 empties, e4 fills, and the ply
    // count goes up.
    ClickSquare("e2");
    ClickSquare("e4");
    Play();
    EXPECT_EQ(window->Board.lblSquare[Sq("e4")].Caption(), "P");
    EXPECT_EQ(window->Board.lblSquare[Sq("e2")].Caption(), " ");  // an empty square
    EXPECT_EQ(state.LastPly, 2);
}

TEST_F(SetupModeTest, StartsFromTheShownPositionAndResumeKeepsSideAndRights) {
    Open();
    // 1. e4 e5 2. Ke2 Nc6: White has lost both castling rights and is to move.
    for (const char* sq : {"e2", "e4", "e7", "e5", "e1", "e2", "b8", "c6"}) ClickSquare(sq);
    Play();
    // The starting position plus four half-moves makes ply 5.
    ASSERT_EQ(state.LastPly, 5);
    EnterSetupOverMoves();
    EXPECT_TRUE(window->Setup.optW2Move.Value());
    EXPECT_EQ(window->Setup.chkWKKSide.Value(), 0);
    EXPECT_EQ(window->Setup.chkWKQSide.Value(), 0);
    EXPECT_EQ(window->Setup.chkBKKSide.Value(), 1);
    EXPECT_EQ(window->Setup.chkBKQSide.Value(), 1);

    const std::size_t boxes = backend.Boxes().size();
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    // White's king on e2 rules out his castling, and Black's two boxes are already ticked from the
    // position shown.
    EXPECT_EQ(BoxTextsSince(boxes), std::vector<std::string>{});  // nothing to ask
    const position::PositionRecord& p = state.PositionBuffers[1];
    EXPECT_EQ(p.SideToMove, position::Side::White);
    EXPECT_EQ(p.CastlingRights, (std::array<std::int16_t, 4>{0, 0, -1, -1}));
}

TEST_F(SetupModeTest, BlackToMoveAndTheEnPassantSquareAreTakenOver) {
    Open();
    ClickSquare("e2");
    ClickSquare("e4");
    Play();
    EnterSetupOverMoves();
    EXPECT_TRUE(window->Setup.optB2Move.Value());
    EXPECT_FALSE(window->Setup.optW2Move.Value());
    // The double step 1. e4 skipped e3, so the box is ticked and the square filled in without any
    // typing.
    EXPECT_EQ(window->Setup.chkEnPassant.Value(), 1);
    EXPECT_EQ(window->Setup.txtEnPassant.Text(), "e3");
}

TEST_F(SetupModeTest, CancelAndEscLeaveSetupChangingNothing) {
    Open();
    ClickSquare("e2");
    ClickSquare("e4");
    Play();
    const std::string moves = window->Moves.txtMoves.Text();
    // Copied before setup, so that it cannot change along with the buffer it is compared with
    // later.
    const position::PositionRecord shown = state.PositionBuffers[1];
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Cancel");
        // The second pass needs the first to have kept the move list: the question, and so the
        // queued Yes, come up only while there are moves to lose.
        EnterSetupOverMoves();
        backend.PushClickOn(window->Setup.cmdClearBoard);
        ClickPalette(kWQ);
        ClickSquare("d5");
        backend.PushClickOn(window->Setup.cmdStartPos);
        // This click comes after the whole board was replaced, so leaving has to discard edits
        // made both before and after that step.
        ClickSquare("d6");
        if (byEsc)
            backend.PushKey(forms::kKeyEscape);
        else
            backend.PushClickOn(window->Setup.cmdCancelSetup);
        Play();
        EXPECT_FALSE(state.SetupMode);
        EXPECT_FALSE(window->mnuESetup.Checked());
        EXPECT_FALSE(window->Setup.fraSetup.Visible());
        EXPECT_TRUE(window->Header.fraHead.Visible());
        EXPECT_TRUE(window->Moves.fraMoves.Visible());
        EXPECT_EQ(window->Moves.txtMoves.Text(), moves);
        EXPECT_EQ(state.LastPly, 2);
        EXPECT_EQ(position::EncodePositionRecord(state.PositionBuffers[1]),
                  position::EncodePositionRecord(shown));
        EXPECT_EQ(window->Board.lblSquare[Sq("e4")].Caption(), "P");
        EXPECT_EQ(window->Board.lblSquare[Sq("d5")].Caption(), " ");
        EXPECT_EQ(window->Board.lblSquare[Sq("d6")].Caption(), " ");
    }
    // Play goes on from the position before setup.
    ClickSquare("e7");
    ClickSquare("e5");
    Play();
    EXPECT_EQ(state.LastPly, 3);
}

TEST_F(SetupModeTest, ThePositionBuiltKeepsEachPiecesSideWhateverItsColour) {
    // With one colour for both sides, a position built from the colours on screen could not tell
    // them apart. The side has to come from the piece that was placed.
    state.BlackPieceColor = state.WhitePieceColor;  // both sides drawn alike
    Open();
    EnterSetup();
    SetUp({{kWK, "e1"}, {kBK, "e8"}, {kBP, "d7"}});
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    EXPECT_FALSE(state.SetupMode);
    const position::PositionRecord& p = state.PositionBuffers[1];
    EXPECT_EQ(p.Squares[Sq("e8")].Colour, position::Side::Black);
    EXPECT_EQ(p.Squares[Sq("d7")].Colour, position::Side::Black);
    EXPECT_EQ(p.KingSquares[1].Index(), Sq("e8"));
    // With 0 as second argument the FEN is the piece placement alone; other tests pass 1 to get
    // side, rights, en passant and counters too.
    EXPECT_EQ(pgn::PositionToFen(p, 0), "4k3/3p4/8/8/8/8/8/4K3");
    // The pieces placed keep their side for move entry too.
    ClickSquare("d7");
    Play();
    EXPECT_EQ(window->lblMsg.Caption(), "It is not B's move!");
}

TEST_F(SetupModeTest, StartsFromTheCountersOfTheShownPositionAndResumeKeepsThem) {
    Open();
    // After 1. e4 e5 2. Nf3 Black is to move, with a half-move clock of 1 from the knight move and
    // move number 2. Both counters must survive a Resume with nothing edited.
    for (const char* sq : {"e2", "e4", "e7", "e5", "g1", "f3"}) ClickSquare(sq);
    Play();
    EnterSetupOverMoves();
    EXPECT_EQ(window->Setup.txtMoveNo.Text(), "2");
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    ASSERT_FALSE(state.SetupMode);
    EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[1], 1),
              "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    EXPECT_EQ(state.StartFen, "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");

    // A board changed by hand starts its clock again; the number typed counts.
    EnterSetup();
    ClickPalette(kWP);
    ClickSquare("a3");
    Play();
    window->Setup.txtMoveNo.SetText("7");
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    ASSERT_FALSE(state.SetupMode);
    // Compared with the FEN above, the added pawn on a3 sets the clock from 1 back to 0, and the
    // typed 7 replaces move number 2.
    EXPECT_EQ(state.StartFen, "rnbqkbnr/pppp1ppp/8/4p3/4P3/P4N2/PPPP1PPP/RNBQKB1R b KQkq - 0 7");
}

}  // namespace
}  // namespace ui::testing

namespace ui::testing {
namespace {

// Chess960 in setup: a start position by its number, the castling boxes naming the rook files,
// the game that starts from it castling the Chess960 way on the board.
TEST_F(SetupModeTest, Chess960StartByNumberCastlesByDroppingTheKingOnItsDestination) {
    Open();
    EnterSetup();
    EXPECT_EQ(window->Setup.chkChess960.Value(), 0);
    EXPECT_EQ(window->Setup.chkWKKSide.Caption(), "White can castle king's side");
    // Start positions are numbered 0 to 959, so 960 is the first value past the end and must give
    // the message.
    window->Setup.txtChess960No.SetText("960");
    const std::size_t boxes = backend.Boxes().size();
    backend.PushClickOn(window->Setup.cmdChess960Start);
    backend.PushBoxAnswer(forms::kIdOk);
    Play();
    EXPECT_EQ(BoxTextsSince(boxes),
              (std::vector<std::string>{std::string(core::kChess960NumberMessage)}));

    // 0 is BBQNNRKR: rooks on f and h, the king on g.
    window->Setup.txtChess960No.SetText("0");
    backend.PushClickOn(window->Setup.cmdChess960Start);
    Play();
    EXPECT_EQ(window->Setup.chkChess960.Value(), 1);
    EXPECT_EQ(window->Setup.chkWKKSide.Caption(), "White castles with the h-rook");
    EXPECT_EQ(window->Setup.chkBKQSide.Caption(), "Black castles with the f-rook");
    for (forms::CheckBox* box : {&window->Setup.chkWKKSide, &window->Setup.chkWKQSide,
                                 &window->Setup.chkBKKSide, &window->Setup.chkBKQSide})
        EXPECT_EQ(box->Value(), 1);
    // Without a rook on h the king-side box names the standard right again.
    SetUp({{kWK, "g1"}, {kWR, "f1"}, {kBK, "g8"}, {kBR, "b8"}});
    EXPECT_EQ(window->Setup.chkWKKSide.Caption(), "White can castle king's side");
    EXPECT_EQ(window->Setup.chkWKQSide.Caption(), "White castles with the f-rook");
    ClickPalette(kWR);
    ClickSquare("h1");
    Play();
    EXPECT_EQ(window->Setup.chkWKKSide.Caption(), "White castles with the h-rook");

    // Clearing the board unticked all four boxes, so the wanted rights are set by hand. Black has
    // no rook to the right of his king, hence no king-side right.
    window->Setup.chkWKKSide.SetValue(1);
    window->Setup.chkWKQSide.SetValue(1);
    window->Setup.chkBKKSide.SetValue(0);
    window->Setup.chkBKQSide.SetValue(1);
    backend.PushClickOn(window->Setup.cmdResume);
    Play();
    EXPECT_EQ(state.StartFen, "1r4k1/8/8/8/8/8/8/5RKR w KQq - 0 1");
    EXPECT_TRUE(state.PositionBuffers[1].Chess960);

    // The king dropped on c1 castles with the f-rook: c1 is no step of a king on g1.
    ClickSquare("g1");
    ClickSquare("c1");
    Play();
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. O-O-O ");
    // Whatever files king and rook start on, queen-side castling ends with the king on c1 and the
    // rook on d1.
    EXPECT_EQ(state.PositionBuffers[1].Squares[Sq("c1")].Piece, 'K');
    EXPECT_EQ(state.PositionBuffers[1].Squares[Sq("d1")].Piece, 'R');
}

TEST_F(SetupModeTest, NewChess960GameStartsFromTheNumberTyped) {
    Open();
    // The answer is queued before Click() because the menu command runs within that call and asks
    // for the number there; no Play() follows.
    backend.PushInputAnswer("518");
    window->mnuFNew960.Click();
    EXPECT_TRUE(state.SetupGame);
    EXPECT_TRUE(state.PositionBuffers[1].Chess960);
    // Number 518 is the ordinary starting array, so the FEN looks like standard chess and only the
    // Chess960 flag tells the two apart.
    EXPECT_EQ(state.StartFen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // By the standard numbering 297 = 4 * 74 + 1 puts a bishop on d1, 74 = 4 * 18 + 2 the other on
    // e1, and 18 = 6 * 3 + 0 the queen on a1. The remaining 3 puts knights on the first and last
    // free files, b and h, leaving rook, king, rook on c, f and g.
    backend.PushInputAnswer("297");
    window->mnuFNew960.Click();
    EXPECT_EQ(state.StartFen, "qnrbbkrn/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKRN w KQkq - 0 1");
    const std::size_t boxes = backend.Boxes().size();
    backend.PushInputAnswer("1000");
    window->mnuFNew960.Click();
    // The number prompt is recorded among the boxes as well, so a refused number shows two texts:
    // the prompt, then the message. The game started with 297 stays in place.
    EXPECT_EQ(BoxTextsSince(boxes),
              (std::vector<std::string>{std::string(core::kChess960NumberPrompt),
                                        std::string(core::kChess960NumberMessage)}));
    EXPECT_EQ(state.StartFen, "qnrbbkrn/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKRN w KQkq - 0 1");
}

}  // namespace
}  // namespace ui::testing
