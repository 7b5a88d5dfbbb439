#pragma once
// Making a move in the work position and the test that completes the legality decision.
//
// The trial-move protocol: code = TestMove(current, from, to); if legal, ApplyMove makes
// the move in the work position (which equals the current one beforehand); if
// KingSafeAfterMove is false the work position is restored from the current one, otherwise
// the caller finishes it (promotion piece, LastMove) and accepts it with CopyPosition(1).
//
// ApplyMove and KingSafeAfterMove are inline because every candidate move passes through them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "position/legality.h"

namespace position {

// Makes the move in `work`. `current` is the position before the move (read for the side
// that is moving); `work` must equal it on entry.
inline void ApplyMove(const PositionRecord& current, PositionRecord& work, Square fromSquare,
                      Square toSquare, MoveCode code) {
    const int from = fromSquare.Index(), to = toSquare.Index();
    if (from < 0 || from > 63 || to < 0 || to > 63) return;
    const SquareEntry mover = work.Squares[from];
    // A capture resets the halfmove clock; a Chess960 castling's to-square holds its own rook.
    if (work.Squares[to].Piece != ' ' && !code.IsCastling()) work.HalfmoveClock = -1;

    if (code.IsOrdinary() || code.IsDoubleStep() || code.IsEnPassant()) {
        work.Squares[to] = mover;
        work.Squares[from].Piece = ' ';
        if (code.IsEnPassant()) work.Squares[code.TakenPawnSquare().Index()].Piece = ' ';
    } else if (code.IsCastling() && work.Chess960) {
        // The king has moved onto its rook's square: both leave, then land on their ends.
        const int base = (code.IsWhiteCastling() ? kA1 : kA8).Index();
        const bool kingSide = code.IsKingSideCastling();
        const Side colour = code.IsWhiteCastling() ? Side::White : Side::Black;
        work.Squares[from] = SquareEntry{' ', colour};
        work.Squares[to] = SquareEntry{' ', colour};
        work.Squares[base + (kingSide ? 5 : 3)] = SquareEntry{'R', colour};
        work.Squares[base + (kingSide ? 6 : 2)] = SquareEntry{'K', colour};
    } else if (code.IsCastling()) {
        struct Castling {
            Square kingFrom, rookTo, kingTo, rookFrom;
        };
        static constexpr Castling kCastlings[4] = {
            {kE1, kF1, kG1, kH1}, {kE1, kD1, kC1, kA1}, {kE8, kF8, kG8, kH8}, {kE8, kD8, kC8, kA8}};
        const Castling& c = kCastlings[code.CastlingRight()];
        const Side colour = code.IsWhiteCastling() ? Side::White : Side::Black;
        work.Squares[c.kingFrom.Index()] = SquareEntry{' ', colour};
        work.Squares[c.rookTo.Index()] = SquareEntry{'R', colour};
        work.Squares[c.kingTo.Index()] = SquareEntry{'K', colour};
        work.Squares[c.rookFrom.Index()] = SquareEntry{' ', colour};
    }

    if (work.SideToMove == Side::Black) {
        work.SideToMove = Side::White;
        work.FullmoveNumber += 1;
    } else {
        work.SideToMove = Side::Black;
    }

    if (mover.Piece != 'P') {
        work.EnPassantSquare = {'-', ' '};
    } else {
        if (from - to == 16 || to - from == 16) work.EnPassantSquare = tables::kSquareNames[(from + to) / 2];
        else work.EnPassantSquare = {'-', ' '};
        work.HalfmoveClock = -1;
    }

    if (mover.Piece == 'K') {
        // A Chess960 castling names the rook's square; the king lands on the g or c file.
        Square kingTo = toSquare;
        if (code.IsCastling() && work.Chess960)
            kingTo = Square((code.IsWhiteCastling() ? kA1 : kA8).Index() +
                            (code.IsKingSideCastling() ? 6 : 2));
        if (current.SideToMove == Side::White) {
            work.KingSquares[0] = kingTo;
            work.CastlingRights[0] = work.CastlingRights[1] = 0;
        } else {
            work.KingSquares[1] = kingTo;
            work.CastlingRights[2] = work.CastlingRights[3] = 0;
        }
    }

    if (work.Chess960) {
        // A right goes when its rook leaves its start square or is taken there.
        for (int i = 0; i < 4; ++i) {
            const int rookSquare = (i < 2 ? kA1 : kA8).Index() + work.CastlingRookFiles[i];
            if (from == rookSquare || to == rookSquare) work.CastlingRights[i] = 0;
        }
    } else {
        if (fromSquare == kH1 || toSquare == kH1) work.CastlingRights[0] = 0;
        if (fromSquare == kA1 || toSquare == kA1) work.CastlingRights[1] = 0;
        if (fromSquare == kH8 || toSquare == kH8) work.CastlingRights[2] = 0;
        if (fromSquare == kA8 || toSquare == kA8) work.CastlingRights[3] = 0;
    }

    work.HalfmoveClock += 1;
}

inline void ApplyMove(PositionBuffers& buffers, Square from, Square to, MoveCode code) {
    ApplyMove(buffers[1], buffers[2], from, to, code);
}

// After ApplyMove: is the king of the side that has just moved safe in the work position?
inline bool KingSafeAfterMove(const PositionRecord& work) {
    if (work.SideToMove == Side::Black)
        return !IsSquareAttacked(work, work.KingSquares[0], Side::White);
    return !IsSquareAttacked(work, work.KingSquares[1], Side::Black);
}

inline bool KingSafeAfterMove(const PositionBuffers& buffers) { return KingSafeAfterMove(buffers[2]); }

// Undoes ApplyMove(current, work, from, to, code), and any change made afterwards to the
// to-square, by copying back from `current` exactly the squares and fields ApplyMove
// writes. The result equals CopyPosition(-1); the move enumeration uses it because it is
// much cheaper than copying the whole record after every candidate.
inline void RestoreAfterTrial(const PositionRecord& current, PositionRecord& work,
                              Square fromSquare, Square toSquare, MoveCode code) {
    const int from = fromSquare.Index(), to = toSquare.Index();
    work.Squares[from] = current.Squares[from];
    work.Squares[to] = current.Squares[to];
    if (code.IsEnPassant()) {
        const int taken = code.TakenPawnSquare().Index();
        work.Squares[taken] = current.Squares[taken];
    } else if (code.IsCastling()) {
        const int base = (code.IsWhiteCastling() ? kA1 : kA8).Index();
        if (current.Chess960) {
            for (int f = 0; f < 8; ++f) work.Squares[base + f] = current.Squares[base + f];
        } else {
            for (int f : {0, 2, 3, 4, 5, 6, 7}) work.Squares[base + f] = current.Squares[base + f];
        }
    }
    work.SideToMove = current.SideToMove;
    work.EnPassantSquare = current.EnPassantSquare;
    work.CastlingRights = current.CastlingRights;
    work.HalfmoveClock = current.HalfmoveClock;
    work.FullmoveNumber = current.FullmoveNumber;
    work.KingSquares = current.KingSquares;
    work.LastMove = current.LastMove;
}

// Steps 1 to 3 of the trial-move protocol on buffers 1 and 2. Returns the MoveCode when the
// move is legal (buffer 2 then holds the position after it, waiting to be finished and
// accepted), or Illegal when it is not (buffer 2 equals buffer 1 again).
MoveCode TryMove(PositionBuffers& buffers, Square from, Square to);

// Promotion. After an accepted move of the side to move in buffer 1, the first square of the
// far rank (a8..h8 after a White move, a1..h1 after a Black one) holding a pawn in buffer 2,
// or nothing when there is none.
std::optional<Square> FindPromotionSquare(const PositionBuffers& buffers);

inline constexpr std::string_view kPromotePrompt = "Promote Pawn to: Q, R, B or N:";
inline constexpr std::string_view kMustSelectPieceMessage = "You must select a piece!";
inline constexpr std::string_view kMustSelectQRBNMessage = "You must select a Q R B or N!";

// One answer to the promotion prompt: the chosen piece letter, or the message to show before
// asking again.
struct PromotionAnswer {
    char piece = ' ';        // 'Q', 'R', 'B' or 'N' when accepted
    std::string message;     // set when refused
    bool accepted() const { return piece != ' '; }
};
PromotionAnswer ReadPromotionAnswer(std::string_view answer);

// Asks for the promotion piece until one of the four is chosen and writes it into buffer 2.
// `ask` shows the prompt and returns the answer (empty when cancelled), or nothing when no
// answer can come any more (the program is closing); `tell` shows a refusal message.
// Returns true when a piece was written, false when there was no pawn to promote or no
// answer could be had (buffer 2 is then unchanged).
using AskAnswer = std::function<std::optional<std::string>(std::string_view prompt)>;
using ShowMessage = std::function<void(std::string_view message)>;
bool PromotePawn(PositionBuffers& buffers, const AskAnswer& ask, const ShowMessage& tell);

}  // namespace position
