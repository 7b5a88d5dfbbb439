#include "position/legal_moves.h"

namespace position {

int CountLegalMoves(const PositionRecord& current, PositionRecord& work) {
    const int side = current.SideToMove == 'W' ? kWhite : kBlack;
    const BoardMasks masks = MakeBoardMasks(current, side);
    const KingExposure exposure = FindKingExposure(current, masks);
    const auto& c = tables::kCandidates;
    int count = 0;
    auto one = [&](int from, int to, int) { count += IsPromotionMove(current, from, to) ? 4 : 1; };
    auto reached = [&]<char Piece>(int s) {
        if (exposure.NeedsTest(s, kOrdinaryMove))
            detail::TryReached<Piece, false>(current, work, s, masks, exposure, one);
        else
            count += CountSquares(ReachOf<Piece>(masks, s).All());
    };
    for (SquareMask own = masks.own; own; own &= own - 1) {
        const int s = std::countr_zero(own);
        switch (current.Squares[s].Piece) {
            case 'P':
                detail::TryCandidates<'P', false>(current, work, s, side, exposure,
                                                  side == kWhite ? c.whitePawn[s] : c.blackPawn[s], one);
                break;
            case 'N': reached.template operator()<'N'>(s); break;
            case 'B': reached.template operator()<'B'>(s); break;
            case 'R': reached.template operator()<'R'>(s); break;
            case 'Q': reached.template operator()<'Q'>(s); break;
            case 'K':
                detail::TryCandidates<'K', false>(current, work, s, side, exposure,
                                                  side == kWhite ? c.whiteKing[s] : c.blackKing[s], one);
                break;
            default: break;
        }
    }
    return count;
}

LegalMoveList ListLegalMoves(PositionBuffers& buffers) {
    const PositionRecord& current = buffers[1];
    std::string entries;
    int count = 0;
    ForEachLegalMoveUnmade(current, buffers[2], [&](int from, int to, int) {
        ++count;
        entries += current.Squares[from].Piece;
        entries.append(tables::kSquareNames[from].data(), 2);
        entries.append(tables::kSquareNames[to].data(), 2);
        entries += ' ';
    });
    LegalMoveList list;
    list.count = count;
    list.text = current.SideToMove == 'W' ? "White has " : "Black has ";
    list.text += ' ';
    list.text += std::to_string(count);
    list.text += " legal moves:\r\n";
    list.text += entries;
    return list;
}

GameEnd CheckGameEnd(PositionBuffers& buffers) {
    const PositionRecord& current = buffers[1];
    GameEnd end;
    if (current.SideToMove == 'W')
        end.sideToMoveInCheck = IsSquareAttacked(current, current.KingSquares[0], kWhite);
    else
        end.sideToMoveInCheck = IsSquareAttacked(current, current.KingSquares[1], kBlack);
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
