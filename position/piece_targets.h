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
static_assert(sizeof(SquareEntry) == 2 && offsetof(SquareEntry, Colour) == 1,
              "the masks read eight square entries at a time");

// Sixteen squares at a time, eight from each of two loads: in each 16-bit entry the Piece byte
// is compared with the six letters and the Colour byte with each side; packing the two loads'
// entry masks to bytes gives one mask bit per square.
inline BoardMasks MakeBoardMasks(const PositionRecord& p, Side colour) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(p.Squares.data());
    const __m128i pieceLane = _mm_set1_epi16(0x00FF);
    const __m128i colourLane = _mm_set1_epi16(static_cast<short>(0xFF00));
    auto sideWord = [](Side side) {
        return _mm_set1_epi16(
            static_cast<short>(static_cast<unsigned char>(SideLetter(side)) << 8));
    };
    const __m128i mine = sideWord(colour);
    const __m128i theirs = sideWord(Opposite(colour));
    struct Entries {
        __m128i isPiece, isMine, isTheirs;
    };
    auto classify = [&](const unsigned char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i piece = _mm_and_si128(v, pieceLane);
        __m128i isPiece = _mm_cmpeq_epi16(piece, _mm_set1_epi16('P'));
        for (char c : {'N', 'B', 'R', 'Q', 'K'})
            isPiece = _mm_or_si128(isPiece, _mm_cmpeq_epi16(piece, _mm_set1_epi16(c)));
        const __m128i colourByte = _mm_and_si128(v, colourLane);
        return Entries{isPiece, _mm_and_si128(isPiece, _mm_cmpeq_epi16(colourByte, mine)),
                       _mm_and_si128(isPiece, _mm_cmpeq_epi16(colourByte, theirs))};
    };
    auto bits = [](__m128i low, __m128i high) {
        return static_cast<SquareMask>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))));
    };
    BoardMasks m;
    for (int q = 0; q < 4; ++q) {
        const Entries a = classify(bytes + 32 * q);
        const Entries b = classify(bytes + 32 * q + 16);
        m.occupied |= bits(a.isPiece, b.isPiece) << (16 * q);
        m.own |= bits(a.isMine, b.isMine) << (16 * q);
        m.enemy |= bits(a.isTheirs, b.isTheirs) << (16 * q);
    }
    return m;
}
#else
// Without branches, since squares are full or empty at random.
inline BoardMasks MakeBoardMasks(const PositionRecord& p, Side colour) {
    BoardMasks m;
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& e = p.Squares[s];
        const SquareMask piece = IsPieceLetter(e.Piece) ? 1u : 0u;
        m.occupied |= piece << s;
        m.own |= (piece & (e.Colour == colour ? 1u : 0u)) << s;
        m.enemy |= (piece & (e.Colour == Opposite(colour) ? 1u : 0u)) << s;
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
