// The legal-move enumeration skips the king-safety test where it cannot fail and finds the
// moves of knights and riders from square masks. Both are checked here against the plain
// protocol: every listed candidate through TestMove, ApplyMove and KingSafeAfterMove, over
// positions reached by random play from positions full of pins, checks, en passant and
// castling, and over positions whose king square or side to move are not what they seem.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "position/legal_moves.h"
#include "tests/position/test_board.h"

namespace position {
namespace {

using testing::BoardFromFen;

// The enumeration as written out in the rules: squares in order, each piece's candidate
// list, every candidate made and tested.
std::vector<Move> PlainLegalMoves(const PositionRecord& current) {
    const auto& c = tables::kCandidates;
    const Side side = current.SideToMove == Side::White ? Side::White : Side::Black;
    std::vector<Move> out;
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& e = current.Squares[s];
        if (e.Colour != side) continue;
        const tables::CandidateList* list = nullptr;
        switch (e.Piece) {
            case 'P':
                list = side == Side::White ? &c.whitePawn[s] : &c.blackPawn[s];
                break;
            case 'N': list = &c.knight[s]; break;
            case 'B': list = &c.bishop[s]; break;
            case 'R': list = &c.rook[s]; break;
            case 'Q': list = &c.queen[s]; break;
            case 'K':
                list = side == Side::White ? &c.whiteKing[s] : &c.blackKing[s];
                break;
            default: continue;
        }
        for (int t : *list) {
            const MoveCode code = TestMove(current, Square(s), Square(t));
            if (!code.IsLegal()) continue;
            PositionRecord work = current;
            ApplyMove(current, work, Square(s), Square(t), code);
            if (KingSafeAfterMove(work)) out.push_back({Square(s), Square(t), code});
        }
    }
    return out;
}

int PlainCount(const PositionRecord& p, const std::vector<Move>& moves) {
    int n = 0;
    for (const Move& m : moves) n += IsPromotionMove(p, m.from, m.to) ? 4 : 1;
    return n;
}

// Compares every way of enumerating the moves of `p`; returns the plain list for the walk.
std::vector<Move> ExpectSameMoves(const PositionRecord& p, const std::string& where) {
    std::vector<Move> plain = PlainLegalMoves(p);
    std::vector<Move> made, unmade;
    PositionRecord work = p;
    ForEachLegalMove(p, work, [&](const Move& m, PositionRecord& after) {
        made.push_back(m);
        PositionRecord expected = p;
        ApplyMove(p, expected, m.from, m.to, m.code);
        EXPECT_EQ(after, expected) << where << " move " << m.from.Name() << "-" << m.to.Name();
    });
    EXPECT_EQ(work, p) << where;
    ForEachLegalMoveUnmade(p, work, [&](const Move& m) { unmade.push_back(m); });
    EXPECT_EQ(work, p) << where;
    auto same = [](const std::vector<Move>& a, const std::vector<Move>& b) { return a == b; };
    EXPECT_TRUE(same(plain, made)) << where << ": " << plain.size() << " plain, " << made.size() << " made";
    EXPECT_TRUE(same(plain, unmade)) << where << ": " << plain.size() << " plain, " << unmade.size() << " unmade";
    EXPECT_EQ(CountLegalMoves(p, work), PlainCount(p, plain)) << where;
    EXPECT_EQ(work, p) << where;
    return plain;
}

TEST(LegalMoveShortcuts, EqualThePlainProtocolAlongRandomGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "8/8/8/2k5/3Pp3/8/8/4K2Q b - d3",      // en passant that would expose nothing
        "8/8/8/K1pP3r/8/8/8/7k w - c6",        // en passant that uncovers the rank
        "4k3/8/8/8/8/8/8/R3K2R b KQ -",
        "3k4/3r4/8/3B4/8/3K4/8/8 w - -",       // a bishop pinned on the file
        "4k3/4q3/8/8/4N3/8/4K3/8 w - -",       // a knight pinned against the king
        "7k/8/8/8/8/8/1q6/K7 w - -",           // in check next to the queen
    };
    std::mt19937 random(20261225);
    int positions = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 12; ++game) {
            PositionRecord p = BoardFromFen(fen);
            for (int ply = 0; ply < 60; ++ply) {
                std::vector<Move> moves = ExpectSameMoves(p, std::string(fen) + " ply " + std::to_string(ply));
                ++positions;
                if (moves.empty() || ::testing::Test::HasFailure()) break;
                const Move& m = moves[random() % moves.size()];
                PositionRecord next = p;
                ApplyMove(p, next, m.from, m.to, m.code);
                if (IsPromotionMove(p, m.from, m.to))
                    next.Squares[m.to.Index()].Piece = "QRBN"[random() % 4];
                p = next;
            }
        }
    }
    EXPECT_GT(positions, 3000);
}

// Positions the program can hold after hand set-up: the king square pointing elsewhere than
// the king, two kings, no king, a side to move that is neither letter.
TEST(LegalMoveShortcuts, EqualThePlainProtocolWhereTheKingSquareMisleads) {
    struct Case {
        const char* fen;
        int whiteKingSquare;  // -1 keeps the square the builder found
        Side sideToMove;
    };
    const Case cases[] = {
        {"4k3/8/8/8/1b6/8/3P4/4K3 w - -", 36, Side::White},   // the square tested is e4, not e1
        {"4k3/8/8/8/1b6/8/3P4/4K3 w - -", 51, Side::White},   // a pawn stands on the square tested
        {"4k3/4r3/8/8/8/8/4B3/4K2K w - -", -1, Side::White},  // two White kings
        {"4k3/4r3/8/8/8/8/4B3/8 w - -", 60, Side::White},     // no White king at all
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - -", -1, SideFromLetter('X')},  // neither side letter
        {"4k3/4r3/8/8/8/8/4B3/4K3 b - -", -1, SideFromLetter('b')},
    };
    for (const Case& c : cases) {
        PositionRecord p = BoardFromFen(c.fen);
        if (c.whiteKingSquare >= 0) p.KingSquares[0] = Square(c.whiteKingSquare);
        p.SideToMove = c.sideToMove;
        ExpectSameMoves(p, c.fen);
    }
}

}  // namespace
}  // namespace position
