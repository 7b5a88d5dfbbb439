#pragma once
// Enumerating the legal moves of the side to move, the text that lists them, and the
// evaluation after an accepted move (check, mate, stalemate).
#include <string>
#include <string_view>

#include "position/king_exposure.h"
#include "position/piece_targets.h"
#include "position/move_execution.h"

namespace position {

namespace detail {

// One move that has passed the movement rules: made and tested for king safety when the
// position's exposure says the test could fail, otherwise legal as it stands. With MakeEvery
// the visitor sees every legal move made in `work`; without it the visitor gets only the
// move, and moves are made only where the test needs them.
template <bool KingMove, bool MakeEvery, typename Visit>
[[gnu::always_inline]] inline void TrialOf(const PositionRecord& current, PositionRecord& work,
                                           int s, int t, MoveCode code,
                                           const KingExposure& exposure, Visit& visit) {
    const Move move{Square(s), Square(t), code};
    if constexpr (KingMove && !MakeEvery) {
        if (exposure.known && code.IsOrdinary()) {
            // A king's step leaves it safe exactly when its new square is not attacked once
            // it has left the old one; what stands on the new square attacks nothing there.
            const char king = work.Squares[s].Piece;
            work.Squares[s].Piece = ' ';
            const bool safe = !IsSquareAttacked(work, move.to, current.Squares[s].Colour);
            work.Squares[s].Piece = king;
            if (safe) visit(move);
            return;
        }
    }
    if (KingMove || exposure.NeedsTest(s, code)) {
        ApplyMove(current, work, move.from, move.to, code);
        const bool safe = KingSafeAfterMove(work);
        if constexpr (MakeEvery) {
            if (safe) visit(move, work);
            RestoreAfterTrial(current, work, move.from, move.to, code);
        } else {
            RestoreAfterTrial(current, work, move.from, move.to, code);
            if (safe) visit(move);
        }
    } else if constexpr (MakeEvery) {
        ApplyMove(current, work, move.from, move.to, code);
        visit(move, work);
        RestoreAfterTrial(current, work, move.from, move.to, code);
    } else {
        visit(move);
    }
}

// Pawns and kings: each candidate of the listing goes through the piece's move test.
template <char Piece, bool MakeEvery, typename Visit>
[[gnu::always_inline]] inline void TryCandidates(const PositionRecord& current,
                                                 PositionRecord& work, int s, Side colour,
                                                 const KingExposure& exposure,
                                                 const tables::CandidateList& candidates,
                                                 Visit& visit) {
    for (std::uint8_t t : candidates) {
        const MoveCode code = TestMoveOf<Piece>(current, s, t, colour);
        if (!code.IsLegal()) continue;
        TrialOf<Piece == 'K', MakeEvery>(current, work, s, t, code, exposure, visit);
    }
}

// A Chess960 king's castlings onto rook squares its step candidates do not already hold
// (those were tried, and castled, with the steps).
template <bool MakeEvery, typename Visit>
[[gnu::always_inline]] inline void TryChess960Castlings(const PositionRecord& current,
                                                        PositionRecord& work, int s, Side colour,
                                                        const KingExposure& exposure,
                                                        const tables::CandidateList& candidates,
                                                        Visit& visit) {
    const int first = colour == Side::White ? 0 : 2;
    const int base = (colour == Side::White ? kA1 : kA8).Index();
    for (int right = first; right < first + 2; ++right) {
        if (current.CastlingRights[right] != -1) continue;
        const int t = base + current.CastlingRookFiles[right];
        bool tried = false;
        for (std::uint8_t c : candidates) tried = tried || c == t;
        if (tried) continue;
        const MoveCode code = TestChess960Castling(current, s, t, colour);
        if (code.IsLegal()) TrialOf<true, MakeEvery>(current, work, s, t, code, exposure, visit);
    }
}

// The king: its candidates, and in a Chess960 position the castlings onto its rooks.
template <bool MakeEvery, typename Visit>
[[gnu::always_inline]] inline void TryKing(const PositionRecord& current, PositionRecord& work,
                                           int s, Side colour, const KingExposure& exposure,
                                           Visit& visit) {
    const auto& c = tables::kCandidates;
    const tables::CandidateList& candidates =
        colour == Side::White ? c.whiteKing[s] : c.blackKing[s];
    TryCandidates<'K', MakeEvery>(current, work, s, colour, exposure, candidates, visit);
    if (current.Chess960)
        TryChess960Castlings<MakeEvery>(current, work, s, colour, exposure, candidates, visit);
}

// Knights and riders: the squares their move test allows, all found at once.
template <char Piece, bool MakeEvery, typename Visit>
[[gnu::always_inline]] inline void TryReached(const PositionRecord& current, PositionRecord& work,
                                              int s, const BoardMasks& masks,
                                              const KingExposure& exposure, Visit& visit) {
    ForEachReached(ReachOf<Piece>(masks, s), [&](int t) {
        TrialOf<false, MakeEvery>(current, work, s, t, MoveCode::Ordinary(), exposure, visit);
    });
}

template <bool MakeEvery, typename Visit>
inline void ForEachCandidate(const PositionRecord& current, PositionRecord& work, Visit& visit) {
    const Side side = current.SideToMove == Side::White ? Side::White : Side::Black;
    const BoardMasks masks = MakeBoardMasks(current, side);
    const KingExposure exposure = FindKingExposure(current, masks);
    const auto& c = tables::kCandidates;
    for (SquareMask own = masks.own; own; own &= own - 1) {
        const int s = std::countr_zero(own);
        switch (current.Squares[s].Piece) {
            case 'P':
                TryCandidates<'P', MakeEvery>(current, work, s, side, exposure,
                                              side == Side::White ? c.whitePawn[s] : c.blackPawn[s],
                                              visit);
                break;
            case 'N': TryReached<'N', MakeEvery>(current, work, s, masks, exposure, visit); break;
            case 'B': TryReached<'B', MakeEvery>(current, work, s, masks, exposure, visit); break;
            case 'R': TryReached<'R', MakeEvery>(current, work, s, masks, exposure, visit); break;
            case 'Q': TryReached<'Q', MakeEvery>(current, work, s, masks, exposure, visit); break;
            case 'K': TryKing<MakeEvery>(current, work, s, side, exposure, visit); break;
            default: break;
        }
    }
}

}  // namespace detail

// Runs every candidate move of the side to move in `current` through the trial protocol
// (TestMove, ApplyMove, KingSafeAfterMove, restore), using `work` (equal to `current` on
// entry and on return) as the work position: squares 0..63 in order, each piece's candidates
// in listing order. The king-safety test runs only where it could fail (king moves, en
// passant, pinned pieces, a king in check; see king_exposure.h). For each legal move calls
// visit(move, work) with the Move made in `work`; the visitor may read `work` and
// change its to-square, which is restored afterwards together with everything the move changed.
template <typename Visit>
inline void ForEachLegalMove(const PositionRecord& current, PositionRecord& work, Visit&& visit) {
    detail::ForEachCandidate<true>(current, work, visit);
}

// The same legal moves in the same order, for callers that need only the moves:
// visit(move), the move not made (where the king-safety test needs the move made,
// it is undone before the visit). `work` equals `current` on entry and on return.
template <typename Visit>
inline void ForEachLegalMoveUnmade(const PositionRecord& current, PositionRecord& work, Visit&& visit) {
    detail::ForEachCandidate<false>(current, work, visit);
}

// The number of legal moves of the side to move in `current`, a pawn's move onto its far
// rank counted once per promotion piece (four times), as perft counts its last ply. The same
// moves as ForEachLegalMove; a knight or rider whose moves need no king-safety test has them
// counted all at once. `work` equals `current` on entry and on return.
int CountLegalMoves(const PositionRecord& current, PositionRecord& work);

// Is the move of the side to move from `from` to `to` a pawn's move onto its far rank?
inline bool IsPromotionMove(const PositionRecord& current, Square from, Square to) {
    const SquareEntry& e = current.Squares[from.Index()];
    return e.Piece == 'P' && ((e.Colour == Side::White && to.Rank() == 8) ||
                              (e.Colour == Side::Black && to.Rank() == 1));
}

// The legal moves of the side to move in buffer 1: their count and the listing text,
// "White has  20 legal moves:" CR LF, then "Pe2e4 " style entries.
struct LegalMoveList {
    int count = 0;
    std::string text;
};
LegalMoveList ListLegalMoves(PositionBuffers& buffers);

// What follows an accepted move: whether the side now to move is in check, how many legal
// moves it has, the suffix for the movetext ("+ ", "# " or " ") and the message to show
// ("Check!", "Mate!", "Stalemate" or empty). The listing text is rebuilt as a side effect.
struct GameEnd {
    bool sideToMoveInCheck = false;
    LegalMoveList legalMoves;
    std::string suffix;
    std::string message;
};
GameEnd CheckGameEnd(PositionBuffers& buffers);

inline constexpr std::string_view kCheckMessage = "Check!";
inline constexpr std::string_view kMateMessage = "Mate!";
inline constexpr std::string_view kStalemateMessage = "Stalemate";

// Writes the standard starting position into buffers 1 and 2 and lists its legal moves.
LegalMoveList SetInitialPosition(PositionBuffers& buffers);

}  // namespace position
