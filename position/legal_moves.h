#pragma once
// Enumerating the legal moves of the side to move, the text that lists them, and the
// evaluation after an accepted move (check, mate, stalemate).
#include <string>
#include <string_view>

#include "position/move_execution.h"

namespace position {

// The candidate to-squares of the piece on square s, in listing order (empty for a blank).
inline const tables::CandidateList* CandidatesFor(const SquareEntry& e, int s) {
    static constexpr tables::CandidateList kNone{};
    const auto& c = tables::kCandidates;
    switch (e.Piece) {
        case 'P': return &(e.Colour == kWhite ? c.whitePawn[s] : c.blackPawn[s]);
        case 'N': return &c.knight[s];
        case 'B': return &c.bishop[s];
        case 'R': return &c.rook[s];
        case 'Q': return &c.queen[s];
        case 'K': return &(e.Colour == kWhite ? c.whiteKing[s] : c.blackKing[s]);
        default: return &kNone;
    }
}

// Runs every candidate move of the side to move in `current` through the trial protocol,
// using `work` (equal to `current` on entry and on return) as the work position. For each
// legal move calls visit(from, to, code, work) with the move made in `work`; the visitor may
// read `work` and may change it, since it is restored from `current` afterwards.
template <typename Visit>
inline void ForEachLegalMove(const PositionRecord& current, PositionRecord& work, Visit&& visit) {
    const int side = current.SideToMove == 'W' ? kWhite : kBlack;
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& e = current.Squares[s];
        if (e.Colour != side) continue;
        for (std::uint8_t t : *CandidatesFor(e, s)) {
            int code = TestMove(current, s, t);
            if (code == kIllegal) continue;
            ApplyMove(current, work, s, t, code);
            if (KingSafeAfterMove(work)) visit(s, static_cast<int>(t), code, work);
            work = current;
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
