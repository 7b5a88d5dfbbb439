/*
 * Plays moves on prepared boards and checks the record they leave: squares, castling rights, en
 * passant square, clocks and king squares. Buffer 1 holds the accepted position and buffer 2 the
 * trial. TestMove yields a MoveCode from the movement rules, ApplyMove carries it out in buffer 2,
 * and TryMove does both and undoes a move that leaves the mover's king attacked. CopyPosition with
 * kCopyWorkToCurrent then accepts the trial. Promotion is a separate step on buffer 2 after
 * TryMove, driven here by scripted answers.
 */
#include "position/move_execution.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "position/legal_moves.h"
#include "tests/position/test_board.h"

namespace position {
namespace {

using testing::BuffersFromFen;
using testing::Sq;

// Plays a move by the trial protocol and accepts it, as move entry does.
void Play(PositionBuffers& b, const char* from, const char* to) {
    // ASSERT_TRUE returns from Play alone, so after an illegal move the calling test runs on with
    // buffer 1 still at the previous position.
    ASSERT_TRUE(TryMove(b, Sq(from), Sq(to)).IsLegal()) << from << "-" << to;
    CopyPosition(b, kCopyWorkToCurrent);
}

PositionBuffers Start() {
    PositionBuffers b;
    SetInitialPosition(b);
    return b;
}

// Stops between ApplyMove and the copy to see that the trial lives in buffer 2 alone. The en
// passant square is the one jumped over, e3 for e2-e4, and the full-move number stays 1 until
// Black has replied.
TEST(ApplyMoveTest, DoubleStepThenReply) {
    PositionBuffers b = Start();
    const MoveCode code = TestMove(b, Sq("e2"), Sq("e4"));
    ApplyMove(b, Sq("e2"), Sq("e4"), code);
    const PositionRecord& w = b[2];
    EXPECT_EQ(w.Squares[Sq("e4").Index()], (SquareEntry{'P', Side::White}));
    EXPECT_EQ(w.Squares[Sq("e2").Index()].Piece, ' ');
    EXPECT_EQ(w.SideToMove, Side::Black);
    EXPECT_EQ(EnPassantText(w), "e3");
    EXPECT_EQ(w.HalfmoveClock, 0);
    EXPECT_EQ(w.FullmoveNumber, 1);
    EXPECT_EQ(b[1].Squares[Sq("e2").Index()].Piece, 'P');  // buffer 1 untouched until accepted
    CopyPosition(b, kCopyWorkToCurrent);

    Play(b, "g8", "f6");
    EXPECT_EQ(b[1].FullmoveNumber, 2);
    EXPECT_EQ(b[1].EnPassantSquare, (std::array<char, 2>{'-', ' '}));
    EXPECT_EQ(b[1].HalfmoveClock, 1);
}

// Clock after each move: e4 0, e5 0, Nf3 1, Nc6 2, Nxe5 0, Nxe5 0, d3 0. Three Black moves take
// the full-move number from 1 to 4.
TEST(ApplyMoveTest, HalfmoveClockCountsAndResets) {
    PositionBuffers b = Start();
    Play(b, "e2", "e4");
    Play(b, "e7", "e5");
    Play(b, "g1", "f3");
    EXPECT_EQ(b[1].HalfmoveClock, 1);
    Play(b, "b8", "c6");
    EXPECT_EQ(b[1].HalfmoveClock, 2);
    Play(b, "f3", "e5");  // capture
    EXPECT_EQ(b[1].HalfmoveClock, 0);
    Play(b, "c6", "e5");
    EXPECT_EQ(b[1].HalfmoveClock, 0);
    Play(b, "d2", "d3");  // pawn move
    EXPECT_EQ(b[1].HalfmoveClock, 0);
    EXPECT_EQ(b[1].FullmoveNumber, 4);
}

TEST(ApplyMoveTest, CastlingMovesKingAndRookAndClearsRights) {
    // king is 0 for White and 1 for Black and indexes KingSquares. rights0 and rights1 index
    // CastlingRights, ordered White king side, White queen side, Black king side, Black queen
    // side, with -1 for a right still held and 0 for one lost. Castling to either side clears both
    // rights of the mover.
    struct Case { const char* fen; const char* kingTo; const char* rookFrom; const char* rookTo;
                  int king; int rights0; int rights1; };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "g1", "h1", "f1", 0, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "c1", "a1", "d1", 0, 0, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "g8", "h8", "f8", 1, 2, 3},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "c8", "a8", "d8", 1, 2, 3},
    };
    for (const Case& c : cases) {
        PositionBuffers b = BuffersFromFen(c.fen);
        const Square kingFrom = c.king == 0 ? kE1 : kE8;
        const Side colour = c.king == 0 ? Side::White : Side::Black;
        ASSERT_TRUE(TryMove(b, kingFrom, Sq(c.kingTo)).IsLegal()) << c.fen << c.kingTo;
        const PositionRecord& w = b[2];
        EXPECT_EQ(w.Squares[Sq(c.kingTo).Index()], (SquareEntry{'K', colour}));
        EXPECT_EQ(w.Squares[Sq(c.rookTo).Index()], (SquareEntry{'R', colour}));
        EXPECT_EQ(w.Squares[kingFrom.Index()].Piece, ' ');
        EXPECT_EQ(w.Squares[Sq(c.rookFrom).Index()].Piece, ' ');
        EXPECT_EQ(w.KingSquares[c.king], Sq(c.kingTo));
        EXPECT_EQ(w.CastlingRights[c.rights0], 0);
        EXPECT_EQ(w.CastlingRights[c.rights1], 0);
        EXPECT_EQ(w.CastlingRights[c.king == 0 ? 2 : 0], -1);  // the other side keeps its rights
        EXPECT_EQ(w.HalfmoveClock, 1);
    }
}

TEST(ApplyMoveTest, RookCornersLoseTheirRightWhenLeftOrCaptured) {
    PositionBuffers b = BuffersFromFen("r3k2r/8/8/8/8/8/4K3/R6R b KQkq -");
    // A Black rook from h8 takes on h1: White's king side right and Black's own go.
    Play(b, "h8", "h1");
    // One capture changes two entries: index 0 because the h1 rook is gone, index 2 because the h8
    // rook has left. Entries 1 and 3 stay -1 until a1 takes a8.
    EXPECT_EQ(b[1].CastlingRights, (std::array<std::int16_t, 4>{0, -1, 0, -1}));
    EXPECT_EQ(b[1].HalfmoveClock, 0);
    Play(b, "a1", "a8");  // White takes the other corner from the other corner
    EXPECT_EQ(b[1].CastlingRights, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
}

TEST(ApplyMoveTest, EnPassantRemovesThePassedPawn) {
    PositionBuffers b = BuffersFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    // Starts the clock above zero, so the 0 expected below proves a reset. Buffer 2 has to match
    // buffer 1 before a trial begins.
    b[1].HalfmoveClock = 7;
    b[2] = b[1];
    const MoveCode code = TryMove(b, Sq("e5"), Sq("d6"));
    EXPECT_EQ(code, MoveCode::EnPassant(Sq("d5")));
    EXPECT_EQ(b[2].Squares[Sq("d6").Index()], (SquareEntry{'P', Side::White}));
    EXPECT_EQ(b[2].Squares[Sq("d5").Index()].Piece, ' ');
    EXPECT_EQ(b[2].Squares[Sq("e5").Index()].Piece, ' ');
    EXPECT_EQ(b[2].HalfmoveClock, 0);
}

// Each move passes TestMove, which does not catch that the mover's king ends up attacked, and is
// refused by TryMove. In the en passant case both e5 and d5 leave the fifth rank at once, so the
// h5 rook sees the king on a5. After a refusal buffer 2 must match buffer 1 in full, or the next
// trial would start from a wrong board.
TEST(TrialProtocol, MovesThatExposeTheOwnKingAreUndone) {
    struct Case { const char* fen; const char* from; const char* to; };
    const Case cases[] = {
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - -", "e2", "d3"},      // pinned bishop
        {"8/8/8/8/8/4k3/8/4K3 w - -", "e1", "e2"},          // next to the other king
        {"4k3/8/8/8/8/8/6r1/4K2R w K -", "e1", "g1"},       // castling into check on g1
        {"8/8/8/K2pP2r/8/8/8/4k3 w - d6", "e5", "d6"},      // en passant opening a rank
        {"4k3/8/8/8/8/8/4r3/4K3 w - -", "e1", "f2"},        // stepping along the attack
    };
    for (const Case& c : cases) {
        PositionBuffers b = BuffersFromFen(c.fen);
        ASSERT_TRUE(TestMove(b, Sq(c.from), Sq(c.to)).IsLegal()) << c.fen;
        EXPECT_FALSE(TryMove(b, Sq(c.from), Sq(c.to)).IsLegal()) << c.fen;
        EXPECT_EQ(b[2], b[1]) << c.fen;
    }
}

// Scripted answers for the promotion prompt, recording what was asked and shown.
struct ScriptedPrompt {
    explicit ScriptedPrompt(std::initializer_list<std::string> script) : answers(script) {}
    std::deque<std::string> answers;
    std::vector<std::string> prompts;
    std::vector<std::string> messages;
    // The returned function captures this, so the object has to stay alive and in place while
    // PromotePawn uses it. A prompt is recorded before the script is checked, so a call that finds
    // no answer left is counted too and gets nullopt.
    AskAnswer Ask() {
        return [this](std::string_view prompt) -> std::optional<std::string> {
            prompts.emplace_back(prompt);
            if (answers.empty()) return std::nullopt;
            std::string a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    ShowMessage Tell() {
        return [this](std::string_view m) { messages.emplace_back(m); };
    }
};

// The first character decides, in either case: Queen gives Q and night gives N. Nothing is
// trimmed, so a leading space is refused like a wrong letter, while an empty answer has its own
// message.
TEST(Promotion, AnswerTextToPiece) {
    struct Case { const char* answer; char piece; std::string_view message; };
    const Case cases[] = {
        {"q", 'Q', ""}, {"Queen", 'Q', ""}, {"r", 'R', ""}, {"B", 'B', ""}, {"night", 'N', ""},
        {"K", ' ', kMustSelectQRBNMessage}, {"x", ' ', kMustSelectQRBNMessage},
        {"1", ' ', kMustSelectQRBNMessage}, {" q", ' ', kMustSelectQRBNMessage},
        {"", ' ', kMustSelectPieceMessage},
    };
    for (const Case& c : cases) {
        PromotionAnswer a = ReadPromotionAnswer(c.answer);
        EXPECT_EQ(a.piece, c.piece) << c.answer;
        EXPECT_EQ(a.message, c.message) << c.answer;
    }
}

// TryMove leaves a plain pawn on d8, and PromotePawn replaces it in buffer 2. Four refused answers
// give four messages; the fifth, n, is accepted without one, which makes five prompts.
TEST(Promotion, AsksUntilOneOfTheFourPieces) {
    PositionBuffers b = BuffersFromFen("3r3k/4P3/8/8/8/8/8/4K3 w - -");
    ASSERT_TRUE(TryMove(b, Sq("e7"), Sq("d8")).IsLegal());
    ScriptedPrompt script{"", "K", "x", "1", "n"};
    EXPECT_TRUE(PromotePawn(b, script.Ask(), script.Tell()));
    EXPECT_EQ(b[2].Squares[Sq("d8").Index()], (SquareEntry{'N', Side::White}));
    EXPECT_EQ(script.prompts, std::vector<std::string>(5, std::string(kPromotePrompt)));
    EXPECT_EQ(script.messages, (std::vector<std::string>{
                                   std::string(kMustSelectPieceMessage),
                                   std::string(kMustSelectQRBNMessage),
                                   std::string(kMustSelectQRBNMessage),
                                   std::string(kMustSelectQRBNMessage)}));
}

TEST(Promotion, NoPawnOnTheFarRankAsksNothing) {
    PositionBuffers b = BuffersFromFen("7k/8/4P3/8/8/8/8/4K3 w - -");
    ASSERT_TRUE(TryMove(b, Sq("e6"), Sq("e7")).IsLegal());
    ScriptedPrompt script{"q"};
    EXPECT_FALSE(PromotePawn(b, script.Ask(), script.Tell()));
    EXPECT_TRUE(script.prompts.empty());
}

TEST(Promotion, APawnPlacedOnTheFarRankIsPromotedAfterTheNextWhiteMove) {
    // Setup mode may leave a pawn, of either colour, on rank 8; the scan takes the first one.
    PositionBuffers b = BuffersFromFen("1p5k/8/8/8/8/8/8/4K3 w - -");
    ASSERT_TRUE(TryMove(b, Sq("e1"), Sq("d1")).IsLegal());
    ScriptedPrompt script{"Q"};
    EXPECT_TRUE(PromotePawn(b, script.Ask(), script.Tell()));
    // Only the piece letter is replaced, so the pawn keeps its own colour although White has just
    // moved.
    EXPECT_EQ(b[2].Squares[Sq("b8").Index()], (SquareEntry{'Q', Side::Black}));
}

TEST(Promotion, BlackLooksAtTheFirstRankAndGivesUpWhenNoAnswerCanCome) {
    PositionBuffers b = BuffersFromFen("4k3/8/8/8/8/8/6p1/K7 b - -");
    ASSERT_TRUE(TryMove(b, Sq("g2"), Sq("g1")).IsLegal());
    EXPECT_EQ(FindPromotionSquare(b), Sq("g1"));
    // One empty answer brings one message; the second prompt gets nullopt, so PromotePawn returns
    // false and the pawn stays a pawn.
    ScriptedPrompt script{""};
    EXPECT_FALSE(PromotePawn(b, script.Ask(), script.Tell()));
    EXPECT_EQ(b[2].Squares[Sq("g1").Index()].Piece, 'P');
    EXPECT_EQ(script.messages.size(), 1u);
}

}  // namespace
}  // namespace position

namespace position {
namespace {

// Tries all 64 x 64 square pairs and undoes each move that TestMove accepts, including those that
// expose the king, since TryMove is not used here.
TEST(TrialProtocol, RestoreAfterTrialEqualsAWholeRecordCopy) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/Pp2P3/2N2Q1p/1PPBBPPP/R3K2R b KQkq a3 0 1",
        "1n1nk3/P1P5/8/8/8/8/8/4K3 w - - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    };
    for (const char* fen : fens) {
        PositionBuffers b = testing::BuffersFromFen(fen);
        b[1].Squares[20].Colour = Side::White;  // odd leftovers must be restored too
        b[2] = b[1];
        int tried = 0;
        for (int from = 0; from < 64; ++from)
            for (int to = 0; to < 64; ++to) {
                const MoveCode code = TestMove(b, Square(from), Square(to));
                if (!code.IsLegal()) continue;
                ApplyMove(b, Square(from), Square(to), code);
                // The restore has to put back the destination square even when it was altered
                // after ApplyMove.
                b[2].Squares[to].Piece = 'Q';  // as a promotion would
                RestoreAfterTrial(b[1], b[2], Square(from), Square(to), code);
                ASSERT_EQ(b[2], b[1]) << fen << " " << from << "-" << to;
                ++tried;
            }
        EXPECT_GT(tried, 10) << fen;
    }
}

}  // namespace
}  // namespace position
