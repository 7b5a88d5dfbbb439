#pragma once
// Enumerating the legal moves of the side to move, the text that lists them, and the
// evaluation after an accepted move (check, mate, stalemate).
#include <string>
#include <string_view>

#include "position/move_execution.h"

namespace position {

namespace detail {

template <char Piece, typename Visit>
[[gnu::always_inline]] inline void TryCandidates(const PositionRecord& current, PositionRecord& work,
                                                 int s, int colour,
                                                 const tables::CandidateList& candidates,
                                                 Visit& visit) {
    for (std::uint8_t t : candidates) {
        int code = TestMoveOf<Piece>(current, s, t, colour);
        if (code == kIllegal) continue;
        ApplyMove(current, work, s, t, code);
        if (KingSafeAfterMove(work)) visit(s, static_cast<int>(t), code, work);
        RestoreAfterTrial(current, work, s, t, code);
    }
}

}  // namespace detail

// Runs every candidate move of the side to move in `current` through the trial protocol
// (TestMove, ApplyMove, KingSafeAfterMove, restore), using `work` (equal to `current` on
// entry and on return) as the work position: squares 0..63 in order, each piece's candidates
// in listing order. For each legal move calls visit(from, to, code, work) with the move made
// in `work`; the visitor may read `work` and change its to-square, which is restored
// afterwards together with everything the move changed.
template <typename Visit>
inline void ForEachLegalMove(const PositionRecord& current, PositionRecord& work, Visit&& visit) {
    const int side = current.SideToMove == 'W' ? kWhite : kBlack;
    const auto& c = tables::kCandidates;
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& e = current.Squares[s];
        if (e.Colour != side) continue;
        switch (e.Piece) {
            case 'P':
                detail::TryCandidates<'P'>(current, work, s, side,
                                           side == kWhite ? c.whitePawn[s] : c.blackPawn[s], visit);
                break;
            case 'N': detail::TryCandidates<'N'>(current, work, s, side, c.knight[s], visit); break;
            case 'B': detail::TryCandidates<'B'>(current, work, s, side, c.bishop[s], visit); break;
            case 'R': detail::TryCandidates<'R'>(current, work, s, side, c.rook[s], visit); break;
            case 'Q': detail::TryCandidates<'Q'>(current, work, s, side, c.queen[s], visit); break;
            case 'K':
                detail::TryCandidates<'K'>(current, work, s, side,
                                           side == kWhite ? c.whiteKing[s] : c.blackKing[s], visit);
                break;
            default: break;
        }
    }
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
