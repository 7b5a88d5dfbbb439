#include "position/chess960_start.h"

#include <string>

namespace position {

namespace {

// Where the two knights go among the five squares the bishops and queen leave, by the
// number's last digit.
constexpr int kKnightPlaces[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                                      {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};

}  // namespace

std::string Chess960BackRank(int number) {
    if (number < 0 || number >= kChess960Positions) return {};
    std::string rank(8, ' ');
    int n = number;
    rank[2 * (n % 4) + 1] = 'B';  // the bishop on a light square: b, d, f or h
    n /= 4;
    rank[2 * (n % 4)] = 'B';  // the one on a dark square: a, c, e or g
    n /= 4;
    auto placeOnEmpty = [&](int index, char piece) {
        for (int f = 0; f < 8; ++f) {
            if (rank[f] != ' ') continue;
            if (index-- == 0) {
                rank[f] = piece;
                return;
            }
        }
    };
    placeOnEmpty(n % 6, 'Q');
    n /= 6;
    // The farther knight first, so that the nearer one's place still counts the same squares.
    placeOnEmpty(kKnightPlaces[n][1], 'N');
    placeOnEmpty(kKnightPlaces[n][0], 'N');
    // The king stands between the two rooks on the three squares left.
    placeOnEmpty(0, 'R');
    placeOnEmpty(0, 'K');
    placeOnEmpty(0, 'R');
    return rank;
}

bool WriteChess960StartPosition(PositionRecord& record, int number) {
    const std::string rank = Chess960BackRank(number);
    if (rank.empty()) return false;
    WriteInitialPosition(record);
    int rooks = 0;
    for (int f = 0; f < 8; ++f) {
        record.Squares[f].Piece = rank[f];
        record.Squares[56 + f].Piece = rank[f];
        if (rank[f] == 'K') record.KingSquares = {Square(56 + f), Square(f)};
        if (rank[f] == 'R') {
            // The first rook met from a is the queen-side one.
            const std::int8_t file = static_cast<std::int8_t>(f);
            if (rooks++ == 0)
                record.CastlingRookFiles[1] = record.CastlingRookFiles[3] = file;
            else
                record.CastlingRookFiles[0] = record.CastlingRookFiles[2] = file;
        }
    }
    record.Chess960 = true;
    return true;
}

int RandomChess960Number(std::mt19937& generator) {
    return std::uniform_int_distribution<int>(0, kChess960Positions - 1)(generator);
}

}  // namespace position
