#include "position/position_key.h"

#include <array>

namespace position {
namespace {

// splitmix64: a well-mixed sequence of words from a counter, made at compile time.
constexpr std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 12 piece kinds on 64 squares, then Black to move, 4 castling rights, 8 en-passant files.
constexpr int kPieceWords = 12 * 64;
constexpr int kSideWord = kPieceWords;
constexpr int kCastlingWords = kSideWord + 1;
constexpr int kEnPassantWords = kCastlingWords + 4;
constexpr int kWordCount = kEnPassantWords + 8;

using Words = std::array<std::uint64_t, kWordCount>;

constexpr Words MakeWords(std::uint64_t seed) {
    Words words{};
    std::uint64_t state = seed;
    for (auto& w : words) w = SplitMix(state);
    return words;
}

constexpr Words kKeyWords = MakeWords(0x414E4E4F54524958ull);
constexpr Words kCheckWords = MakeWords(0x0123456789ABCDEFull);

int PieceIndex(char piece) {
    switch (piece) {
        case 'P':
            return 0;
        case 'N':
            return 1;
        case 'B':
            return 2;
        case 'R':
            return 3;
        case 'Q':
            return 4;
        case 'K':
            return 5;
        default:
            return -1;
    }
}

// The file of the en-passant square when a capture there is possible, else -1.
int EnPassantFile(const PositionRecord& p) {
    const char file = p.EnPassantSquare[0];
    const char rank = p.EnPassantSquare[1];
    if (file < 'a' || file > 'h') return -1;
    const bool whiteToMove = p.SideToMove == Side::White;
    if (rank != (whiteToMove ? '6' : '3')) return -1;
    const int f = file - 'a';
    // The pawn that moved stands one rank nearer its own side than the square it passed.
    const int pawnRow = whiteToMove ? 3 : 4;  // rank 5 for White's capture, rank 4 for Black's
    const Side mover = whiteToMove ? Side::White : Side::Black;
    for (int df : {-1, 1}) {
        const int nf = f + df;
        if (nf < 0 || nf > 7) continue;
        const SquareEntry& s = p.Squares[static_cast<std::size_t>(pawnRow * 8 + nf)];
        if (s.Piece == 'P' && s.Colour == mover) return f;
    }
    return -1;
}

}  // namespace

PositionKey KeyOfPosition(const PositionRecord& record) {
    std::uint64_t key = 0;
    std::uint64_t check = 0;
    auto add = [&](int word) {
        key ^= kKeyWords[static_cast<std::size_t>(word)];
        check ^= kCheckWords[static_cast<std::size_t>(word)];
    };
    for (int sq = 0; sq < 64; ++sq) {
        const SquareEntry& s = record.Squares[static_cast<std::size_t>(sq)];
        const int piece = PieceIndex(s.Piece);
        if (piece < 0) continue;
        add(((s.Colour == Side::White ? 0 : 6) + piece) * 64 + sq);
    }
    if (record.SideToMove == Side::Black) add(kSideWord);
    for (int i = 0; i < 4; ++i) {
        if (record.CastlingRights[static_cast<std::size_t>(i)] != 0) add(kCastlingWords + i);
    }
    if (const int f = EnPassantFile(record); f >= 0) add(kEnPassantWords + f);
    return {key, static_cast<std::uint32_t>(check ^ (check >> 32))};
}

}  // namespace position
