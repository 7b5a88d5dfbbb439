#include "position/legal_moves.h"

namespace position {

namespace {

// The moves of a pawn that is not pinned, its king not in check, counted as the pawn's move
// test would allow them: one step onto an empty square, two from its home row over two empty
// squares, a diagonal step onto a piece of the other colour (not across the board's edge),
// four each onto the far rank. A diagonal step onto the en-passant square is tried in full.
int CountPawnMoves(const PositionRecord& current, PositionRecord& work, int s, Side colour,
                   const BoardMasks& masks, const KingExposure& exposure) {
    const int d = colour == Side::White ? -1 : 1;
    const int file = s % 8;
    const bool toFarRank = colour == Side::White ? s < 16 : s >= 48;
    const int each = toFarRank ? 4 : 1;
    int count = 0;
    const int step = s + 8 * d;
    if (step >= 0 && step < 64 && !(masks.occupied & Bit(step))) {
        count += each;
        const bool home = colour == Side::White ? (s >= 48 && s <= 55) : (s >= 8 && s <= 15);
        if (home && !(masks.occupied & Bit(s + 16 * d))) ++count;
    }
    // The two diagonals with the file each may not start on.
    const int diagonals[2] = {9 * d, 7 * d};
    const bool allowed[2] = {colour == Side::White ? file != 0 : file != 7,
                             colour == Side::White ? file != 7 : file != 0};
    for (int k = 0; k < 2; ++k) {
        const int t = s + diagonals[k];
        if (!allowed[k] || t < 0 || t > 63) continue;
        if (masks.enemy & Bit(t)) {
            count += each;
        } else if (detail::EnPassantMatches(current, t) && !(masks.own & Bit(t))) {
            auto legal = [&](const Move&) { count += each; };
            detail::TrialOf<false, false>(current, work, s, t,
                                          MoveCode::EnPassant(Square(t - 8 * d)), exposure, legal);
        }
    }
    return count;
}

}  // namespace

int CountLegalMoves(const PositionRecord& current, PositionRecord& work) {
    const Side side = current.SideToMove == Side::White ? Side::White : Side::Black;
    const BoardMasks masks = MakeBoardMasks(current, side);
    const KingExposure exposure = FindKingExposure(current, masks);
    const auto& c = tables::kCandidates;
    int count = 0;
    auto one = [&](const Move& m) { count += IsPromotionMove(current, m.from, m.to) ? 4 : 1; };
    auto reached = [&]<char Piece>(int s) {
        if (exposure.NeedsTest(s, MoveCode::Ordinary()))
            detail::TryReached<Piece, false>(current, work, s, masks, exposure, one);
        else
            count += CountSquares(ReachOf<Piece>(masks, s).All());
    };
    for (SquareMask own = masks.own; own; own &= own - 1) {
        const int s = std::countr_zero(own);
        switch (current.Squares[s].Piece) {
            case 'P':
                if (exposure.NeedsTest(s, MoveCode::Ordinary()))
                    detail::TryCandidates<'P', false>(
                        current, work, s, side, exposure,
                        side == Side::White ? c.whitePawn[s] : c.blackPawn[s], one);
                else
                    count += CountPawnMoves(current, work, s, side, masks, exposure);
                break;
            case 'N': reached.template operator()<'N'>(s); break;
            case 'B': reached.template operator()<'B'>(s); break;
            case 'R': reached.template operator()<'R'>(s); break;
            case 'Q': reached.template operator()<'Q'>(s); break;
            case 'K': detail::TryKing<false>(current, work, s, side, exposure, one); break;
            default: break;
        }
    }
    return count;
}

LegalMoveList ListLegalMoves(PositionBuffers& buffers) {
    const PositionRecord& current = buffers[1];
    std::string entries;
    int count = 0;
    ForEachLegalMoveUnmade(current, buffers[2], [&](const Move& m) {
        ++count;
        entries += current.Squares[m.from.Index()].Piece;
        entries.append(tables::kSquareNames[m.from.Index()].data(), 2);
        entries.append(tables::kSquareNames[m.to.Index()].data(), 2);
        entries += ' ';
    });
    LegalMoveList list;
    list.count = count;
    list.text = current.SideToMove == Side::White ? "White has " : "Black has ";
    list.text += ' ';
    list.text += std::to_string(count);
    list.text += " legal moves:\r\n";
    list.text += entries;
    return list;
}

GameEnd CheckGameEnd(PositionBuffers& buffers) {
    const PositionRecord& current = buffers[1];
    GameEnd end;
    if (current.SideToMove == Side::White)
        end.sideToMoveInCheck = IsSquareAttacked(current, current.KingSquares[0], Side::White);
    else
        end.sideToMoveInCheck = IsSquareAttacked(current, current.KingSquares[1], Side::Black);
    end.legalMoves = ListLegalMoves(buffers);
    const bool none = end.legalMoves.count == 0;
    std::string_view suffix = " ", message;
    if (end.sideToMoveInCheck) {
        suffix = none ? "# " : "+ ";
        message = none ? kMateMessage : kCheckMessage;
    } else if (none) {
        message = kStalemateMessage;
    }
    end.suffix = std::string(suffix);
    end.message = std::string(message);
    return end;
}

LegalMoveList SetInitialPosition(PositionBuffers& buffers) {
    WriteInitialPosition(buffers[1]);
    // Buffer 2 gets the very same record, so that the two are equal even in the fields the
    // starting position does not set (the colour of empty squares).
    CopyPosition(buffers, kCopyCurrentToWork);
    return ListLegalMoves(buffers);
}

}  // namespace position
