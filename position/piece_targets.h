#pragma once
// The squares a knight, bishop, rook or queen may move to by the movement rules, found for all
// its candidates at once from two square masks of the position instead of one move test per
// candidate. A square is in the result exactly when TestMove from the piece's square to it
// gives an ordinary move: a rider walks each of its lines up to the first piece and may take
// that piece only when it has the other colour; a knight may go to any square of its steps
// that holds no piece of its own colour.
//
// The lines are kept apart so that a caller can visit the squares in the order of the
// legal-move listing: a rook's row, then its file; a bishop's line along steps of 9, then the
// one along steps of 7; a queen's four in that order; each in ascending square order.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "position/position_record.h"
#include "position/square_tables.h"

namespace position {

using SquareMask = std::uint64_t;

constexpr SquareMask Bit(int s) { return SquareMask{1} << s; }

// Which squares hold a piece, one of the side to move's colour, one of the other colour.
struct BoardMasks {
    SquareMask occupied = 0;
    SquareMask own = 0;
    SquareMask enemy = 0;
};

#if defined(__SSE2__)
static_assert(sizeof(SquareEntry) == 4 && offsetof(SquareEntry, Colour) == 2,
              "the masks read four square entries at a time");

// Four squares at a time: the Piece bytes compared with the six letters and the Colour words
// with each colour; one bit per square is then gathered from the byte mask (bits 0, 4, 8 and
// 12 move to bits 9 to 12 under the multiplication, no two partial products overlapping).
inline BoardMasks MakeBoardMasks(const PositionRecord& p, int colour) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(p.Squares.data());
    const __m128i pieceLane = _mm_set1_epi32(0xFF);
    const __m128i mine = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint16_t>(colour)) << 16);
    const __m128i theirs = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint16_t>(1 - colour)) << 16);
    const __m128i colourLane = _mm_set1_epi32(static_cast<std::int32_t>(0xFFFF0000u));
    auto gather = [](int byteMask) {
        return (static_cast<SquareMask>((static_cast<unsigned>(byteMask) & 0x1111u) * 0x249u) >> 9) & 0xFu;
    };
    BoardMasks m;
    for (int q = 0; q < 16; ++q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * q));
        const __m128i piece = _mm_and_si128(v, pieceLane);
        __m128i isPiece = _mm_cmpeq_epi32(piece, _mm_set1_epi32('P'));
        for (char c : {'N', 'B', 'R', 'Q', 'K'}) isPiece = _mm_or_si128(isPiece, _mm_cmpeq_epi32(piece, _mm_set1_epi32(c)));
        const __m128i colourWord = _mm_and_si128(v, colourLane);
        const __m128i isMine = _mm_and_si128(isPiece, _mm_cmpeq_epi32(colourWord, mine));
        const __m128i isTheirs = _mm_and_si128(isPiece, _mm_cmpeq_epi32(colourWord, theirs));
        m.occupied |= gather(_mm_movemask_epi8(isPiece)) << (4 * q);
        m.own |= gather(_mm_movemask_epi8(isMine)) << (4 * q);
        m.enemy |= gather(_mm_movemask_epi8(isTheirs)) << (4 * q);
    }
    return m;
}
#else
// Without branches, since squares are full or empty at random.
inline BoardMasks MakeBoardMasks(const PositionRecord& p, int colour) {
    BoardMasks m;
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& e = p.Squares[s];
        const SquareMask piece = IsPieceLetter(e.Piece) ? 1u : 0u;
        m.occupied |= piece << s;
        m.own |= (piece & (e.Colour == colour ? 1u : 0u)) << s;
        m.enemy |= (piece & (e.Colour == 1 - colour ? 1u : 0u)) << s;
    }
    return m;
}
#endif

// Counts the squares of a mask; written out because the portable build has no population
// count instruction and the library call is slower than this.
constexpr int CountSquares(SquareMask m) {
    m = m - ((m >> 1) & 0x5555555555555555ull);
    m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((m * 0x0101010101010101ull) >> 56);
}

namespace tables {

// Ray masks per square for the eight directions, in the order -9, -7, 7, 9, -1, 1, -8, 8,
// and the knight's steps.
struct RayMasks {
    std::array<std::array<SquareMask, 64>, 8> ray{};
    std::array<SquareMask, 64> knight{};
};

constexpr std::array<int, 8> kRayDirections{-9, -7, 7, 9, -1, 1, -8, 8};

constexpr RayMasks BuildRayMasks() {
    RayMasks t{};
    for (int s = 0; s < 64; ++s) {
        for (int k = 0; k < 8; ++k) {
            Ray r = BuildRay(s, kRayDirections[k]);
            for (std::uint8_t q : r) t.ray[k][s] |= SquareMask{1} << q;
        }
        for (int off : kKnightOffsets)
            if (KnightStepAllowed(s, off)) t.knight[s] |= SquareMask{1} << (s + off);
    }
    return t;
}

inline constexpr RayMasks kRayMasks = BuildRayMasks();

}  // namespace tables

namespace detail {

// The piece of `pieces` nearest to the start of ray K (they all lie on it).
template <int K>
[[gnu::always_inline]] inline int NearestOnRay(SquareMask pieces) {
    constexpr bool kAscending = tables::kRayDirections[K] > 0;
    return kAscending ? std::countr_zero(pieces) : 63 - std::countl_zero(pieces);
}

// The squares of one ray from s up to its first piece, that piece included only when it is
// the other colour's.
template <int K>
[[gnu::always_inline]] inline SquareMask RayReach(const BoardMasks& m, int s) {
    const auto& rays = tables::kRayMasks.ray[K];
    SquareMask ray = rays[s];
    SquareMask blockers = ray & m.occupied;
    if (!blockers) return ray;
    const int first = NearestOnRay<K>(blockers);
    ray &= ~rays[first];
    if (!(m.enemy & Bit(first))) ray &= ~Bit(first);
    return ray;
}

}  // namespace detail

// A rider's reachable squares, one mask per line in listing order (unused lines are 0).
struct RiderReach {
    std::array<SquareMask, 4> lines{};
    SquareMask All() const { return lines[0] | lines[1] | lines[2] | lines[3]; }
};

template <char Piece>
[[gnu::always_inline]] inline RiderReach ReachOf(const BoardMasks& m, int s) {
    RiderReach r;
    using detail::RayReach;
    if constexpr (Piece == 'R') {
        r.lines[0] = RayReach<4>(m, s) | RayReach<5>(m, s);
        r.lines[1] = RayReach<6>(m, s) | RayReach<7>(m, s);
    } else if constexpr (Piece == 'B') {
        r.lines[0] = RayReach<0>(m, s) | RayReach<3>(m, s);
        r.lines[1] = RayReach<1>(m, s) | RayReach<2>(m, s);
    } else if constexpr (Piece == 'Q') {
        r.lines[0] = RayReach<4>(m, s) | RayReach<5>(m, s);
        r.lines[1] = RayReach<6>(m, s) | RayReach<7>(m, s);
        r.lines[2] = RayReach<0>(m, s) | RayReach<3>(m, s);
        r.lines[3] = RayReach<1>(m, s) | RayReach<2>(m, s);
    } else if constexpr (Piece == 'N') {
        r.lines[0] = tables::kRayMasks.knight[s] & ~m.own;
    }
    return r;
}

// Calls visit(to) for each reachable square in listing order.
template <typename Visit>
[[gnu::always_inline]] inline void ForEachReached(const RiderReach& r, Visit&& visit) {
    for (SquareMask line : r.lines) {
        while (line) {
            visit(std::countr_zero(line));
            line &= line - 1;
        }
    }
}

}  // namespace position
