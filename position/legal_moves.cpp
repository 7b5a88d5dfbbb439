#include "position/legal_moves.h"

namespace position {

LegalMoveList ListLegalMoves(PositionBuffers& buffers) {
    const PositionRecord& current = buffers[1];
    std::string entries;
    int count = 0;
    ForEachLegalMove(current, buffers[2], [&](int from, int to, int, const PositionRecord&) {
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
