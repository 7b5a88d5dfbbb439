// Castling in Chess960 positions: the king moves onto its own rook, both end on the standard
// castling squares, the rights follow the rooks' start files. Standard positions are covered
// by legality_test and move_execution_test.
#include <gtest/gtest.h>

#include "position/castling_rooks.h"
#include "position/chess960_drop.h"
#include "position/chess960_start.h"
#include "position/legal_moves.h"
#include "position/move_refusal.h"
#include "position/san.h"
#include "position/setup_rules.h"
#include "tests/position/test_board.h"

namespace position {
namespace {

using testing::BoardFromFen;
using testing::Sq;

// A Chess960 position from a FEN's first fields, with the rook files of its rights.
PositionRecord Chess960Board(std::string_view fen, std::array<std::int8_t, 4> rookFiles) {
    // The files go in the order of the rights: White king side, White queen side, Black king side,
    // Black queen side, with 0 for the a-file and 7 for the h-file. The rights themselves still
    // come from the FEN, so with only K held, {7, 0, 7, 0} allows castling with the h-rook but not
    // with the a-rook.
    PositionRecord p = BoardFromFen(fen);
    p.Chess960 = true;
    p.CastlingRookFiles = rookFiles;
    return p;
}

// The king's start file varies but the end squares stay fixed: c1 for the king and d1 for the rook
// on the queen side, g1 and f1 on the king side. So a king already on g1 may still castle.
TEST(Chess960CastlingTest, WhichKingMovesOntoItsRookCastle) {
    struct Case {
        const char* what;
        const char* fen;
        std::array<std::int8_t, 4> files;
        const char* from;
        const char* to;
        MoveCode code;
    };
    // What matters is the king's own path, not the way to the rook. From b1 with a Black rook on
    // d3, the king would cross the attacked d1 and is refused; from f1 with a Black rook on h8,
    // only h1 is attacked, the king walks f1 to g1, and castling stands.
    const Case cases[] = {
        {"queen side, king on b, rook on a",
         "4k3/8/8/8/8/8/8/RK6 w Q",
         {7, 0, 7, 0},
         "b1",
         "a1",
         MoveCode::Castling(kWhiteQueenSide)},
        {"king side, king on f, rook on g beside it",
         "4k3/8/8/8/8/8/8/5KR1 w K",
         {6, 0, 7, 0},
         "f1",
         "g1",
         MoveCode::Castling(kWhiteKingSide)},
        {"king side, king on g stays",
         "4k3/8/8/8/8/8/8/6KR w K",
         {7, 0, 7, 0},
         "g1",
         "h1",
         MoveCode::Castling(kWhiteKingSide)},
        {"Black queen side over c8 and d8",
         "r3k3/8/8/8/8/8/8/4K3 b q",
         {7, 0, 7, 0},
         "e8",
         "a8",
         MoveCode::Castling(kBlackQueenSide)},
        {"no right for that rook",
         "4k3/8/8/8/8/8/8/RK6 w K",
         {7, 0, 7, 0},
         "b1",
         "a1",
         MoveCode::Illegal()},
        {"the right names another rook's file",
         "4k3/8/8/8/8/8/8/RK6 w Q",
         {7, 2, 7, 0},
         "b1",
         "a1",
         MoveCode::Illegal()},
        {"the king's end square is taken",
         "4k3/8/8/8/8/8/8/RKN5 w Q",
         {7, 0, 7, 0},
         "b1",
         "a1",
         MoveCode::Illegal()},
        {"the rook's end square is taken",
         "4k3/8/8/8/8/8/8/1R1BK3 w Q",
         {7, 1, 7, 0},
         "e1",
         "b1",
         MoveCode::Illegal()},
        {"the king in check",
         "4k3/8/8/8/8/8/1r6/RK6 w Q",
         {7, 0, 7, 0},
         "b1",
         "a1",
         MoveCode::Illegal()},
        {"the king passes an attacked square",
         "4k3/8/8/8/8/3r4/8/1K5R w K",
         {7, 0, 7, 0},
         "b1",
         "h1",
         MoveCode::Illegal()},
        {"only the rook's square attacked",
         "4k2r/8/8/8/8/8/8/5K1R w K",
         {7, 0, 7, 0},
         "f1",
         "h1",
         MoveCode::Castling(kWhiteKingSide)},
        {"the king's destination is no castling",
         "4k3/8/8/8/8/8/8/1K5R w K",
         {7, 0, 7, 0},
         "b1",
         "g1",
         MoveCode::Illegal()},
    };
    for (const Case& c : cases) {
        const PositionRecord p = Chess960Board(c.fen, c.files);
        EXPECT_EQ(TestMove(p, Sq(c.from), Sq(c.to)), c.code) << c.what;
    }
}

TEST(Chess960CastlingTest, KingAndRookLandOnTheirSquaresAndTheRightsGo) {
    PositionBuffers b;
    b[1] = Chess960Board("1r2k3/8/8/8/8/8/8/5KR1 w Kq", {6, 0, 7, 1});
    b[1].HalfmoveClock = 3;
    // The move is made in b[2] while b[1] keeps the position before it, which the SAN check below
    // needs.
    b[2] = b[1];
    ASSERT_EQ(TryMove(b, Sq("f1"), Sq("g1")), MoveCode::Castling(kWhiteKingSide));
    const PositionRecord& after = b[2];
    // King and rook trade squares here, so both start squares are occupied again afterwards. Code
    // that placed the pieces first and then emptied the start squares would erase one of them.
    EXPECT_EQ(after.Squares[Sq("g1").Index()], (SquareEntry{'K', Side::White}));
    EXPECT_EQ(after.Squares[Sq("f1").Index()], (SquareEntry{'R', Side::White}));
    EXPECT_EQ(after.KingSquares[0], Sq("g1"));
    // Held rights are -1 and lost ones 0. Q and k were absent from the start, so only White's K
    // changes, and Black's q survives.
    EXPECT_EQ(after.CastlingRights, (std::array<std::int16_t, 4>{0, 0, 0, -1}));
    EXPECT_EQ(after.HalfmoveClock, 4);  // no capture: the rook on g1 was the king's own
    EXPECT_EQ(MoveToSan(b[1], after, Sq("f1"), Sq("g1")), "O-O");
}

TEST(Chess960CastlingTest, ARightGoesWithItsRookFromItsStartFile) {
    // Rights by the rooks on b and g; a rook moving from c or a capture on f changes nothing.
    const PositionRecord start =
        Chess960Board("1rr1k1r1/8/8/8/8/8/8/1RR1K1R1 w KQkq", {6, 1, 6, 1});
    struct Case {
        const char* from;
        const char* to;
        std::array<std::int16_t, 4> rights;
    };
    // All four rights are held at first. The rook leaving b1 costs White the queen side, index 1,
    // and the one leaving g1 the king side, index 0. Taking the opposite castling rook costs both
    // sides: g1 to g8 clears index 0 and index 2.
    const Case cases[] = {
        {"b1", "b5", {-1, 0, -1, -1}},
        {"g1", "g7", {0, -1, -1, -1}},
        {"c1", "c5", {-1, -1, -1, -1}},
        {"g1", "g8", {0, -1, 0, -1}},  // takes Black's castling rook on its start square
        {"b1", "b8", {-1, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        PositionBuffers b;
        b[1] = start;
        b[2] = start;
        ASSERT_NE(TryMove(b, Sq(c.from), Sq(c.to)), MoveCode::Illegal()) << c.from << c.to;
        EXPECT_EQ(b[2].CastlingRights, c.rights) << c.from << c.to;
    }
}

TEST(Chess960CastlingTest, ListingAndSanNameCastlingByTheRooksSquare) {
    PositionBuffers b;
    b[1] = Chess960Board("4k3/8/8/8/8/8/8/RK5R w KQ", {7, 0, 7, 0});
    b[2] = b[1];
    const LegalMoveList list = ListLegalMoves(b);
    // Castling is listed with the rook's square as target, a1 or h1. The king would end on g1, but
    // that is no step from b1, so it must not appear as an entry.
    EXPECT_NE(list.text.find("Kb1a1 "), std::string::npos) << list.text;
    EXPECT_NE(list.text.find("Kb1h1 "), std::string::npos) << list.text;
    EXPECT_EQ(list.text.find("Kb1g1 "), std::string::npos) << list.text;
    ASSERT_EQ(TryMove(b, Sq("b1"), Sq("a1")), MoveCode::Castling(kWhiteQueenSide));
    EXPECT_EQ(MoveToSan(b, Sq("b1"), Sq("a1")), "O-O-O");
    // The king goes from b1 to c1 and the rook from a1 to d1, so this time both start squares end
    // up empty.
    EXPECT_EQ(b[2].Squares[Sq("c1").Index()].Piece, 'K');
    EXPECT_EQ(b[2].Squares[Sq("d1").Index()].Piece, 'R');
    EXPECT_EQ(b[2].Squares[Sq("a1").Index()].Piece, ' ');
    EXPECT_EQ(b[2].Squares[Sq("b1").Index()].Piece, ' ');
}

}  // namespace
}  // namespace position

namespace position {
namespace {

TEST(Chess960KingDropTest, TheCastlingSquareCastlesWhenNoKingStepGoesThere) {
    // The last field is the square to hand on as the move's target. An answer of h1 for a drop on
    // g1 turns it into the king-onto-rook form that TestMove reads as castling; the dropped square
    // coming back unchanged leaves the move as it was.
    struct Case {
        const char* what;
        const char* fen;
        bool chess960;
        const char* from;
        const char* to;
        const char* played;
    };
    const Case cases[] = {
        {"g1 is no step from b1: castles with the h-rook", "4k3/8/8/8/8/8/8/1K5R w K", true, "b1",
         "g1", "h1"},
        {"c1 is a step from b1 as well: the king steps", "4k3/8/8/8/8/8/8/RK6 w Q", true, "b1",
         "c1", "c1"},
        {"dropped on its rook", "4k3/8/8/8/8/8/8/1K5R w K", true, "b1", "h1", "h1"},
        {"castling not legal: the drop stays", "4k3/8/8/8/8/3r4/8/1K5R w K", true, "b1", "g1",
         "g1"},
        {"no right", "4k3/8/8/8/8/8/8/1K5R w -", true, "b1", "g1", "g1"},
        {"standard chess is left alone", "4k3/8/8/8/8/8/8/4K2R w K", false, "e1", "g1", "g1"},
        {"a rook is no king", "4k3/8/8/8/8/8/8/1K4R1 w K", true, "g1", "c1", "c1"},
    };
    for (const Case& c : cases) {
        PositionRecord p = BoardFromFen(c.fen);
        p.Chess960 = c.chess960;
        EXPECT_EQ(Chess960KingDropTarget(p, Sq(c.from), Sq(c.to)), Sq(c.played)) << c.what;
    }
}

TEST(Chess960SetupTest, CastlingPairsAndCaptionsFollowTheOutermostRooks) {
    // White's rooks on b1 and f1 stand either side of the king on e1. Black has a8 and c8 on the
    // queen side, and a8 is the outer one, so the a-rook is the castling partner. The index in the
    // calls below runs K, Q, k, q.
    PositionRecord p = BoardFromFen("r1r1k2r/8/8/8/8/8/8/1R2KR2 w -");
    p.Chess960 = true;
    EXPECT_TRUE(CastlingPairAtHome(p, 0));
    EXPECT_TRUE(CastlingPairAtHome(p, 1));
    EXPECT_EQ(CastlingBoxCaption(p, 0), "White castles with the f-rook");
    EXPECT_EQ(CastlingBoxCaption(p, 1), "White castles with the b-rook");
    EXPECT_EQ(CastlingBoxCaption(p, 3), "Black castles with the a-rook");
    SetOutermostCastlingRookFiles(p);
    EXPECT_EQ(p.CastlingRookFiles, (std::array<std::int8_t, 4>{5, 1, 7, 0}));
    // The same board by the standard rules: only the black king side has its pair at home.
    p.Chess960 = false;
    // By the standard rules White's king side needs a rook on h1, which is empty, while index 2
    // finds its king on e8 and rook on h8. The caption now names the wing and no rook.
    EXPECT_FALSE(CastlingPairAtHome(p, 0));
    EXPECT_TRUE(CastlingPairAtHome(p, 2));
    EXPECT_EQ(CastlingBoxCaption(p, 0), "White can castle king's side");
}

}  // namespace
}  // namespace position

namespace position {
namespace {

TEST(Chess960RefusalTest, ACastlingRefusedSaysWhy) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        const char* reason;
    };
    // A king sent to its rook or to g1 is answered as a castling attempt: with a knight on f1,
    // both b1 to h1 and b1 to g1 report the blocked way. From b1, e1 is neither a step nor a
    // castling square and gets the general answer.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/1K5R w -", "b1", "h1",
         "Illegal move: castling on that side is no longer allowed."},
        {"4k3/8/8/8/8/8/8/1K3N1R w K", "b1", "h1", "Illegal move: the way is blocked."},
        {"4k3/8/8/8/8/8/8/1K3N1R w K", "b1", "g1", "Illegal move: the way is blocked."},
        {"4k3/8/8/8/8/8/1r6/RK6 w Q", "b1", "a1", "Illegal move: a king in check cannot castle."},
        {"4k3/8/8/8/8/3r4/8/1K5R w K", "b1", "h1",
         "Illegal move: the king cannot castle across an attacked square."},
        {"4k3/8/8/8/8/8/8/1K5R w K", "b1", "e1", "Illegal move: a king cannot move there."},
        // c1 is where O-O-O would take the king, but without that right it is a plain step.
        {"4k3/8/8/8/8/8/8/1KB4R w K", "b1", "c1",
         "Illegal move: a piece cannot capture one of its own side."},
    };
    for (const Case& c : cases) {
        PositionRecord p = BoardFromFen(c.fen);
        p.Chess960 = true;
        // The refusal is confirmed first, since a reason only means something for a move that
        // TestMove rejects.
        EXPECT_EQ(TestMove(p, Sq(c.from), Sq(c.to)), MoveCode::Illegal())
            << c.fen << " " << c.from << c.to;
        EXPECT_EQ(MoveRefusalReason(p, Sq(c.from), Sq(c.to)), c.reason)
            << c.fen << " " << c.from << c.to;
    }
}

}  // namespace
}  // namespace position
