#include "pgn/move_play.h"

#include "position/legality.h"
#include "position/move_execution.h"

namespace pgn {
namespace {

using position::PositionBuffers;
using position::PositionRecord;

bool IsPromotionPiece(char letter) {
    return letter == 'Q' || letter == 'R' || letter == 'B' || letter == 'N';
}

// One trial from `from` to `to`; on success the position is accepted into buffer 1 and the
// move's code returned (Illegal when refused).
position::MoveCode Try(PositionBuffers& buffers, position::Square from, position::Square to,
                       char promotion, std::string_view token) {
    const position::MoveCode code = position::TryMove(buffers, from, to);
    if (!code.IsLegal()) return code;
    PositionRecord& work = buffers.Work();
    if (promotion != 0) work.Squares[to.Index()].Piece = promotion;
    position::SetLastMove(work, token.substr(0, 8));
    position::CopyPosition(buffers, position::kCopyWorkToCurrent);
    return code;
}

// A null move: the turn passes, nothing on the board changes.
void Pass(PositionBuffers& buffers, std::string_view token) {
    PositionRecord& current = buffers.Current();
    if (current.SideToMove == position::Side::Black) ++current.FullmoveNumber;
    current.SideToMove =
        current.SideToMove == position::Side::White ? position::Side::Black : position::Side::White;
    current.EnPassantSquare = {'-', ' '};
    ++current.HalfmoveClock;
    position::SetLastMove(current, token.substr(0, 8));
    position::CopyPosition(buffers, position::kCopyCurrentToWork);
}

}  // namespace

TokenPlay PlayMoveToken(const MoveToken& move, std::string_view token, PositionBuffers& buffers) {
    TokenPlay play;
    if (move.kind == TokenKind::NullMove) {
        Pass(buffers, token);
        play.done = true;
        return play;
    }
    const bool white = buffers.Current().SideToMove == position::Side::White;
    if (move.kind == TokenKind::CastleKingSide || move.kind == TokenKind::CastleQueenSide) {
        const PositionRecord& current = buffers.Current();
        position::Square from = white ? position::kE1 : position::kE8;
        position::Square to = move.kind == TokenKind::CastleKingSide
                                  ? (white ? position::kG1 : position::kG8)
                                  : (white ? position::kC1 : position::kC8);
        if (current.Chess960) {
            // The king moves onto the rook its right names, wherever the two stand.
            const int right = (white ? 0 : 2) + (move.kind == TokenKind::CastleKingSide ? 0 : 1);
            from = current.KingSquares[white ? 0 : 1];
            to = position::Square((white ? position::kA1 : position::kA8).Index() +
                                  current.CastlingRookFiles[right]);
        }
        // Only the king castles: any other piece on its square would pass the move test as
        // an ordinary move to the castling square.
        const position::SquareEntry& mover = buffers.Current().Squares[from.Index()];
        const bool king = mover.Piece == 'K' &&
                          mover.Colour == (white ? position::Side::White : position::Side::Black);
        if (!king) return play;
        if (const position::MoveCode code = Try(buffers, from, to, 0, token); code.IsLegal())
            play = {true, {from, to, code, 0}, {}};
        return play;
    }
    if (move.kind != TokenKind::Move) return play;

    position::SquareLookup target = position::SquareFromName(move.targetText);
    if (!target.ok()) {
        play.squareMessage = target.message;
        return play;
    }
    // A pawn reaching the last rank must name its piece, and only such a move may name one:
    // anything else would leave a pawn on the last rank or change a piece's kind.
    const position::Square targetSquare = *target.square;
    const int rank = targetSquare.Rank();
    bool promotes = move.piece == 'P' && (rank == 8 || rank == 1);
    if (promotes ? !IsPromotionPiece(move.promotion) : move.promotion != 0) return play;

    const PositionRecord& current = buffers.Current();
    const position::Side colour = white ? position::Side::White : position::Side::Black;
    for (int from = 0; from < 64; ++from) {
        const position::SquareEntry& e = current.Squares[from];
        if (e.Piece != move.piece || e.Colour != colour) continue;
        if (move.originFile != -99 && from % 8 != move.originFile) continue;
        if (move.originRow != -99 && from / 8 != move.originRow) continue;
        const position::Square origin(from);
        if (const position::MoveCode code =
                Try(buffers, origin, targetSquare, move.promotion, token);
            code.IsLegal())
            return {true, {origin, targetSquare, code, move.promotion}, {}};
    }
    return play;
}

void ReplayKnownMove(PositionBuffers& buffers, const position::Move& move, std::string_view san) {
    if (position::IsNullMove(move))
        Pass(buffers, san);
    else
        Try(buffers, move.from, move.to, move.promotion, san);
}

}  // namespace pgn
