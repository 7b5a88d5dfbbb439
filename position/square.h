#pragma once
// A square of the board, numbered 0..63 row by row from Black's side: 0 = a8, 7 = h8,
// 56 = a1, 63 = h1. The number is the index of the square in the position record's tables.
// A Square can also hold a number off the board (the king square of a position set up without
// that king, or -1 for "none"); OnBoard tells the two apart.
#include <optional>
#include <string>
#include <string_view>

namespace position {

class Square {
  public:
    constexpr Square() = default;
    constexpr explicit Square(int index) : index_(index) {}
    // The square on file 0..7 (a..h) and rank 1..8.
    static constexpr Square At(int file, int rank) { return Square((8 - rank) * 8 + file); }

    // The square a text names, reading only its first character (file a..h, lower case) and
    // its last (rank 1..8); nothing when either is not one.
    static constexpr std::optional<Square> FromName(std::string_view text) {
        if (text.empty()) return std::nullopt;
        const int rank = text.back() - '0';
        const int file = text.front() - 'a';
        if (rank < 1 || rank > 8 || file < 0 || file > 7) return std::nullopt;
        return At(file, rank);
    }

    constexpr int Index() const { return index_; }
    constexpr bool OnBoard() const { return index_ >= 0 && index_ < 64; }
    constexpr int File() const { return index_ % 8; }      // 0 = a
    constexpr int Rank() const { return 8 - index_ / 8; }  // 1..8
    constexpr char FileLetter() const { return static_cast<char>('a' + File()); }
    constexpr char RankDigit() const { return static_cast<char>('0' + Rank()); }

    // "e4"; "??" for a number off the board.
    std::string Name() const {
        if (!OnBoard()) return "??";
        return {FileLetter(), RankDigit()};
    }

    friend constexpr bool operator==(Square, Square) = default;
    friend constexpr auto operator<=>(Square, Square) = default;

  private:
    int index_ = 0;
};

}  // namespace position
