// Playing a move in the session by the trial protocol.
#include "core/move_play.h"

#include "pgn/position_store.h"
#include "position/legal_moves.h"
#include "position/legality.h"
#include "position/move_execution.h"
#include "position/san.h"

namespace core {

void AppendMoveText(std::string& text, const position::PositionRecord& before, int currentPly,
                    int lastPly, std::string_view san) {
    const bool opensText = text.empty();
    if (!opensText && text.back() != ' ') text += ' ';
    const std::string n = std::to_string(before.FullmoveNumber);
    std::string number;
    if (currentPly != lastPly) {
        // A new move from an earlier position starts a line of its own.
        if (!text.empty()) text += "\r\n";
        if (before.SideToMove == 'B') number = n + "... ";
    }
    if (before.SideToMove == 'W')
        number = n + ". ";
    else if (currentPly == 1 || opensText)
        number = n + "... ";  // Black's move opens the game or the analysis line
    text += number;
    text += san;
}

MoveOutcome PlayMove(AppState& state, int from, int to, std::string_view movesText,
                     const PromotionChooser& promote) {
    MoveOutcome out;
    position::PositionBuffers& buffers = state.PositionBuffers;
    // The piece picked up must still be one of the side to move: a position shown since the
    // pick-up (a step back, another game) may hold anything on that square.
    const position::SquareEntry& mover = buffers[1].Squares[from];
    const int side = buffers[1].SideToMove == 'W' ? position::kWhite : position::kBlack;
    const bool stillThere = position::IsPieceLetter(mover.Piece) && mover.Colour == side;
    const int code = to == from || !stillThere ? position::kIllegal
                                                : position::TestMove(buffers, from, to);
    if (code == position::kIllegal) return out;

    position::ApplyMove(buffers, from, to, code);
    if (!position::KingSafeAfterMove(buffers)) {
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        out.status = MoveStatus::KingInCheck;
        out.message = std::string(kKingInCheckMessage);
        return out;
    }
    if (position::FindPromotionSquare(buffers) >= 0 && !(promote && promote(buffers))) {
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        out.status = MoveStatus::NoPromotion;
        return out;
    }

    const position::PositionRecord before = buffers[1];
    const std::string san = position::MoveToSan(buffers, from, to);
    std::string text(movesText);
    AppendMoveText(text, before, state.CurrentPly, state.LastPly, san);
    position::SetLastMove(buffers[2], san);
    position::CopyPosition(buffers, position::kCopyWorkToCurrent);

    // The new position is stored before anything else changes, so that a failed write leaves
    // the game as it was.
    pgn::FilePositionStore store(state.AnalysisMode ? state.AnalysisStoreFile
                                                          : state.PlyStoreFile);
    if (!store.WritePly(state.CurrentPly + 1, buffers[1]) || !store.Flush()) {
        buffers[1] = before;
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        out.status = MoveStatus::StoreFailed;
        out.message = store.LastError();
        return out;
    }
    state.CurrentPly += 1;
    state.LastPly = state.CurrentPly;

    const position::GameEnd end = position::CheckGameEnd(buffers);
    state.SideToMoveInCheck = end.sideToMoveInCheck;
    out.status = MoveStatus::Played;
    out.movesText = text + end.suffix;
    out.gameEnd = end.message;
    out.legalMoves = end.legalMoves.text;
    state.LegalMovesText = out.legalMoves;
    return out;
}

}  // namespace core
