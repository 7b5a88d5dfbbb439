#pragma once
// Square tables computed at compile time so that the rules do no geometry per move:
// for every pair of squares the direction a rook, bishop or queen walks (0 when the board
// edge stops it), the knight and king steps allowed from each square, the candidate
// to-squares of each piece in the order the legal-move listing uses, and the squares from
// which each kind of piece attacks a square.
#include <array>
#include <cstdint>

namespace position::tables {

template <int N>
struct SquareList {
    std::uint8_t count = 0;
    std::array<std::uint8_t, N> squares{};
    constexpr void Add(int s) { squares[count++] = static_cast<std::uint8_t>(s); }
    constexpr const std::uint8_t* begin() const { return squares.data(); }
    constexpr const std::uint8_t* end() const { return squares.data() + count; }
};

constexpr int FileOf(int s) { return s % 8; }
constexpr int RowOf(int s) { return s / 8; }

// Would a walk in direction d leave the board at once from this square?
constexpr bool WalkBlockedAtStart(int from, int d) {
    switch (d) {
        case -9: case -1: return FileOf(from) == 0;
        case 9: case 1: return FileOf(from) == 7;
        case -7: return FileOf(from) == 7;
        case 7: return FileOf(from) == 0;
        case -8: return from < 8;
        case 8: return from > 55;
        default: return true;
    }
}

// Is s on the edge that ends a walk or ray in direction d?
constexpr bool OnEdgeFor(int s, int d) {
    int f = FileOf(s), r = RowOf(s);
    switch (d) {
        case -9: return f == 0 || r == 0;
        case 9: return f == 7 || r == 7;
        case -7: return f == 7 || r == 0;
        case 7: return f == 0 || r == 7;
        case -1: return f == 0;
        case 1: return f == 7;
        case -8: return r == 0;
        case 8: return r == 7;
        default: return true;
    }
}

// Does a walk from `from` in direction d reach `to` on an empty board?
constexpr bool WalkReaches(int from, int to, int d) {
    if (WalkBlockedAtStart(from, d)) return false;
    for (int k = 1; k <= 7; ++k) {
        int s = from + k * d;
        if (s < 0 || s > 63) return false;
        if (s == to) return true;
        if (OnEdgeFor(s, d)) return false;
    }
    return false;
}

constexpr int Toward(int from, int to, int step) { return to < from ? -step : step; }

constexpr int RookDirection(int from, int to) {
    int d = 0;
    if (FileOf(from) == FileOf(to)) d = Toward(from, to, 8);
    else if (RowOf(from) == RowOf(to)) d = Toward(from, to, 1);
    return d != 0 && WalkReaches(from, to, d) ? d : 0;
}

constexpr int BishopDirection(int from, int to) {
    if ((to - from) % 9 == 0) {
        int d = Toward(from, to, 9);
        if (WalkReaches(from, to, d)) return d;
    }
    if ((to - from) % 7 == 0) {
        int d = Toward(from, to, 7);
        if (WalkReaches(from, to, d)) return d;
    }
    return 0;
}

// The queen walks only the first direction that matches; if that walk fails, so does the move.
constexpr int QueenDirection(int from, int to) {
    int d;
    if (FileOf(from) == FileOf(to)) d = Toward(from, to, 8);
    else if (RowOf(from) == RowOf(to)) d = Toward(from, to, 1);
    else if ((to - from) % 9 == 0) d = Toward(from, to, 9);
    else if ((to - from) % 7 == 0) d = Toward(from, to, 7);
    else return 0;
    return WalkReaches(from, to, d) ? d : 0;
}

// Knight offsets in their fixed order, each with its condition on the from-square.
constexpr std::array<int, 8> kKnightOffsets{-17, -15, -10, -6, 6, 10, 15, 17};
constexpr bool KnightStepAllowed(int from, int offset) {
    int f = FileOf(from);
    switch (offset) {
        case -17: return from >= 16 && f >= 1;
        case -15: return from >= 16 && f <= 6;
        case -10: return from >= 8 && f >= 2;
        case -6: return from >= 8 && f <= 5;
        case 6: return from <= 55 && f >= 2;
        case 10: return from <= 55 && f <= 5;
        case 15: return from <= 47 && f >= 1;
        case 17: return from <= 47 && f <= 6;
        default: return false;
    }
}

// King step offsets and their file conditions (off-board targets are excluded separately).
constexpr bool KingStepAllowed(int from, int offset) {
    int f = FileOf(from);
    switch (offset) {
        case -9: case -1: case 7: return f >= 1;
        case -7: case 1: case 9: return f <= 6;
        case -8: case 8: return true;
        default: return false;
    }
}

enum StepFlags : std::uint8_t { kKnightStep = 1, kKingStep = 2 };

// Direction codes stored compactly: the walk direction as a signed byte.
struct PairTables {
    std::array<std::array<std::int8_t, 64>, 64> rook{};
    std::array<std::array<std::int8_t, 64>, 64> bishop{};
    std::array<std::array<std::int8_t, 64>, 64> queen{};
    std::array<std::array<std::uint8_t, 64>, 64> steps{};
};

constexpr PairTables BuildPairTables() {
    PairTables t{};
    for (int from = 0; from < 64; ++from) {
        for (int to = 0; to < 64; ++to) {
            if (from == to) continue;
            t.rook[from][to] = static_cast<std::int8_t>(RookDirection(from, to));
            t.bishop[from][to] = static_cast<std::int8_t>(BishopDirection(from, to));
            t.queen[from][to] = static_cast<std::int8_t>(QueenDirection(from, to));
        }
        for (int offset : kKnightOffsets) {
            int to = from + offset;
            if (to >= 0 && to < 64 && KnightStepAllowed(from, offset)) t.steps[from][to] |= kKnightStep;
        }
        for (int offset : {-9, -8, -7, -1, 1, 7, 8, 9}) {
            int to = from + offset;
            if (to >= 0 && to < 64 && KingStepAllowed(from, offset)) t.steps[from][to] |= kKingStep;
        }
    }
    return t;
}

inline constexpr PairTables kPairs = BuildPairTables();

// Candidate to-squares of the legal-move listing, per piece and square, in listing order.
// Off-board candidates are already left out; candidates that wrap across the board edge stay
// in (the move test rejects them).
using CandidateList = SquareList<32>;

struct CandidateTables {
    std::array<CandidateList, 64> whitePawn{};
    std::array<CandidateList, 64> blackPawn{};
    std::array<CandidateList, 64> knight{};
    std::array<CandidateList, 64> bishop{};
    std::array<CandidateList, 64> rook{};
    std::array<CandidateList, 64> queen{};
    std::array<CandidateList, 64> whiteKing{};
    std::array<CandidateList, 64> blackKing{};
};

// A square reached by two of a piece's lines (a queen's wrapped diagonal candidate that is
// also on its rank, or a8 and h1 on both diagonal lines of a corner bishop) is listed only
// the first time, so that no legal move is counted twice.
constexpr void AddIfOnBoard(CandidateList& list, int s, int own) {
    if (s < 0 || s > 63 || s == own) return;
    for (int i = 0; i < list.count; ++i)
        if (list.squares[i] == s) return;
    list.Add(s);
}

constexpr void AddRookCandidates(CandidateList& list, int s) {
    for (int f = 0; f < 8; ++f) AddIfOnBoard(list, RowOf(s) * 8 + f, s);
    for (int r = 0; r < 8; ++r) AddIfOnBoard(list, r * 8 + FileOf(s), s);
}

constexpr void AddBishopCandidates(CandidateList& list, int s) {
    int x = s;
    while (x >= 0 && FileOf(x) != 0) x -= 9;
    for (int y = x; y <= 63; y += 9) AddIfOnBoard(list, y, s);
    x = s;
    while (x >= 0 && FileOf(x) != 7) x -= 7;
    for (int y = x; y <= 63; y += 7) AddIfOnBoard(list, y, s);
}

constexpr CandidateTables BuildCandidateTables() {
    CandidateTables t{};
    for (int s = 0; s < 64; ++s) {
        for (int off : {-8, -7, -9}) AddIfOnBoard(t.whitePawn[s], s + off, s);
        if (s >= 48 && s <= 55) AddIfOnBoard(t.whitePawn[s], s - 16, s);
        for (int off : {8, 7, 9}) AddIfOnBoard(t.blackPawn[s], s + off, s);
        if (s >= 8 && s <= 15) AddIfOnBoard(t.blackPawn[s], s + 16, s);
        for (int off : kKnightOffsets) AddIfOnBoard(t.knight[s], s + off, s);
        AddRookCandidates(t.rook[s], s);
        AddBishopCandidates(t.bishop[s], s);
        AddRookCandidates(t.queen[s], s);
        AddBishopCandidates(t.queen[s], s);
        for (int off : {-9, -8, -7, -1, 1, 7, 8, 9}) {
            AddIfOnBoard(t.whiteKing[s], s + off, s);
            AddIfOnBoard(t.blackKing[s], s + off, s);
        }
        if (s == 60) {
            t.whiteKing[s].Add(62);
            t.whiteKing[s].Add(58);
        }
        if (s == 4) {
            t.blackKing[s].Add(2);
            t.blackKing[s].Add(6);
        }
    }
    return t;
}

inline constexpr CandidateTables kCandidates = BuildCandidateTables();

// Squares from which a piece attacks a square, per attacked square.
using Ray = SquareList<7>;

struct AttackTables {
    std::array<SquareList<2>, 64> whitePawnFrom{};  // where a White pawn attacks the square from
    std::array<SquareList<2>, 64> blackPawnFrom{};
    std::array<SquareList<8>, 64> knightFrom{};
    std::array<SquareList<8>, 64> kingFrom{};
    std::array<std::array<Ray, 4>, 64> diagonalRays{};  // -9, -7, +7, +9
    std::array<std::array<Ray, 4>, 64> straightRays{};  // -1, +1, -8, +8
};

constexpr Ray BuildRay(int sq, int d) {
    Ray ray{};
    if (WalkBlockedAtStart(sq, d)) return ray;
    for (int k = 1; k <= 7; ++k) {
        int s = sq + k * d;
        if (s < 0 || s > 63) break;
        ray.Add(s);
        if (OnEdgeFor(s, d)) break;
    }
    return ray;
}

constexpr AttackTables BuildAttackTables() {
    AttackTables t{};
    for (int sq = 0; sq < 64; ++sq) {
        int f = FileOf(sq), r = RowOf(sq);
        if (f >= 1 && sq + 7 <= 63) t.whitePawnFrom[sq].Add(sq + 7);
        if (f <= 6 && sq + 9 <= 63) t.whitePawnFrom[sq].Add(sq + 9);
        if (f <= 6 && sq - 7 >= 0) t.blackPawnFrom[sq].Add(sq - 7);
        if (f >= 1 && sq - 9 >= 0) t.blackPawnFrom[sq].Add(sq - 9);
        for (int off : kKnightOffsets)
            if (KnightStepAllowed(sq, off)) t.knightFrom[sq].Add(sq + off);
        if (r != 0 && f >= 1) t.kingFrom[sq].Add(sq - 9);
        if (r != 0) t.kingFrom[sq].Add(sq - 8);
        if (r != 0 && f <= 6) t.kingFrom[sq].Add(sq - 7);
        if (f >= 1) t.kingFrom[sq].Add(sq - 1);
        if (f <= 6) t.kingFrom[sq].Add(sq + 1);
        if (r != 7 && f >= 1) t.kingFrom[sq].Add(sq + 7);
        if (r != 7) t.kingFrom[sq].Add(sq + 8);
        if (r != 7 && f <= 6) t.kingFrom[sq].Add(sq + 9);
        int i = 0;
        for (int d : {-9, -7, 7, 9}) t.diagonalRays[sq][i++] = BuildRay(sq, d);
        i = 0;
        for (int d : {-1, 1, -8, 8}) t.straightRays[sq][i++] = BuildRay(sq, d);
    }
    return t;
}

inline constexpr AttackTables kAttacks = BuildAttackTables();

// Two-letter square names, for the en-passant comparison and the listing.
constexpr std::array<std::array<char, 2>, 64> BuildSquareNames() {
    std::array<std::array<char, 2>, 64> names{};
    for (int s = 0; s < 64; ++s) {
        names[s][0] = static_cast<char>('a' + FileOf(s));
        names[s][1] = static_cast<char>('0' + 8 - RowOf(s));
    }
    return names;
}

inline constexpr std::array<std::array<char, 2>, 64> kSquareNames = BuildSquareNames();

}  // namespace position::tables
