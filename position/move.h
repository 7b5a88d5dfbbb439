#pragma once
// A move of the rules: its two squares, how the move test classified it (its MoveCode) and
// the piece a pawn becomes on the far rank.
//
// The MoveCode tells how the move is made: an ordinary move (the mover goes to its
// to-square, taking what stands there), a pawn's double step (with the square it skips, the
// en-passant square it leaves behind), an en-passant capture (with the square of the pawn it
// takes) or a castling (with its right: 0 White king side, 1 White queen side, 2 Black king
// side, 3 Black queen side, the order of PositionRecord::CastlingRights). A move the rules
// refuse has the code Illegal.
#include <cstdint>

#include "position/square.h"

namespace position {

class MoveCode {
  public:
    enum class Kind : std::uint8_t { Illegal, Ordinary, DoubleStep, EnPassant, Castling };

    constexpr MoveCode() = default;
    static constexpr MoveCode Illegal() { return {}; }
    static constexpr MoveCode Ordinary() { return MoveCode(Kind::Ordinary, 0); }
    static constexpr MoveCode DoubleStep(Square skipped) {
        return MoveCode(Kind::DoubleStep, skipped.Index());
    }
    static constexpr MoveCode EnPassant(Square taken) {
        return MoveCode(Kind::EnPassant, taken.Index());
    }
    static constexpr MoveCode Castling(int right) { return MoveCode(Kind::Castling, right); }

    constexpr Kind kind() const { return kind_; }
    constexpr bool IsLegal() const { return kind_ != Kind::Illegal; }
    constexpr bool IsOrdinary() const { return kind_ == Kind::Ordinary; }
    constexpr bool IsDoubleStep() const { return kind_ == Kind::DoubleStep; }
    constexpr bool IsEnPassant() const { return kind_ == Kind::EnPassant; }
    constexpr bool IsCastling() const { return kind_ == Kind::Castling; }

    // The square a double step skips; meaningful only for a double step.
    constexpr Square SkippedSquare() const { return Square(detail_); }
    // The square of the pawn an en-passant capture takes; meaningful only for one.
    constexpr Square TakenPawnSquare() const { return Square(detail_); }
    // The castling right a castling uses (0..3); meaningful only for a castling.
    constexpr int CastlingRight() const { return detail_; }
    // Castling towards the h-file (rights 0 and 2), by White (rights 0 and 1).
    constexpr bool IsKingSideCastling() const { return detail_ % 2 == 0; }
    constexpr bool IsWhiteCastling() const { return detail_ < 2; }

    friend constexpr bool operator==(MoveCode, MoveCode) = default;

  private:
    constexpr MoveCode(Kind kind, int detail)
        : kind_(kind), detail_(static_cast<std::int8_t>(detail)) {}

    Kind kind_ = Kind::Illegal;
    std::int8_t detail_ = 0;  // the skipped or taken pawn's square, or the castling right
};

struct Move {
    Square from;
    Square to;
    MoveCode code;
    char promotion = 0;  // 'Q', 'R', 'B' or 'N' for a pawn reaching the far rank, else 0

    friend constexpr bool operator==(const Move&, const Move&) = default;
};

// A null move (a movetext's "--"): the turn passes and nothing on the board moves. Its
// squares are off the board.
constexpr Move NullMove() {
    return {Square(-1), Square(-1), MoveCode::Illegal(), 0};
}
constexpr bool IsNullMove(const Move& move) {
    return !move.from.OnBoard();
}

}  // namespace position
