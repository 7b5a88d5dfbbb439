#pragma once
// The two sides of a game. A side is stored as its letter, 'W' or 'B', which is also the byte
// the position record keeps for the side to move; a record read from a FEN may hold another
// letter there (the FEN reader refuses it afterwards), so a Side can carry any byte and
// IsWhiteOrBlack tells the two real ones.
//
// Tables kept per side (king squares, the pairs of castling rights) put White first:
// SideIndex gives 0 for White and 1 for Black.

namespace position {

enum class Side : char { White = 'W', Black = 'B' };

constexpr Side Opposite(Side side) {
    return side == Side::White ? Side::Black : Side::White;
}

// 'W' or 'B' (any other byte the side holds, unchanged).
constexpr char SideLetter(Side side) {
    return static_cast<char>(side);
}

// The side a letter names, the letter kept as it is ('W' and 'B' are the two sides).
constexpr Side SideFromLetter(char letter) {
    return static_cast<Side>(letter);
}

constexpr bool IsWhiteOrBlack(Side side) {
    return side == Side::White || side == Side::Black;
}

// 0 for White, 1 for Black.
constexpr int SideIndex(Side side) {
    return side == Side::White ? 0 : 1;
}

}  // namespace position
