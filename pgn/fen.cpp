#include "pgn/fen.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "pgn/castling_field.h"
#include "position/castling_rooks.h"
#include "position/legality.h"

namespace pgn {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The numeric value of a counter field: leading blanks skipped, an optional sign, digits and
// an optional fraction, rounded half to even; text without a number reads as 0. Nothing when
// the value does not fit a signed 32-bit integer (the counters themselves are wider, so the
// moves of a game can never make them wrap).
std::optional<position::MoveCounter> CounterValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i++] - '0');
        if (value > 1e12) return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            value += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    if (negative) value = -value;
    double rounded = std::nearbyint(value);  // the default rounding mode: half to even
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<position::MoveCounter>(rounded);
}

// Eight ranks separated by "/", each describing exactly eight squares.
bool PlacementHasEightRanksOfEight(std::string_view placement) {
    int ranks = 1, squares = 0;
    for (char c : placement) {
        if (c == '/') {
            if (squares != 8) return false;
            ++ranks, squares = 0;
        } else {
            squares += (c >= '1' && c <= '8') ? c - '0' : 1;
            if (squares > 8) return false;
        }
    }
    return ranks == 8 && squares == 8;
}

bool Holds(const position::PositionRecord& p, int square, char piece, position::Side colour) {
    return p.Squares[square].Piece == piece && p.Squares[square].Colour == colour;
}

}  // namespace

FenReadResult ReadStartFen(std::string_view fen) {
    position::PositionRecord empty;
    for (position::SquareEntry& sq : empty.Squares) sq = {' ', position::Side::Black};
    empty.CastlingRights = {0, 0, 0, 0};
    FenReadResult result = ReadFen(fen, empty);
    if (!result.ok) return result;
    position::PositionRecord& p = result.position;
    auto refuse = [&](const char* reason) {
        result.ok = false;
        result.message = std::string(kFenErrorMessage);
        result.reason = reason;
        return result;
    };
    if (!PlacementHasEightRanksOfEight(fen.substr(0, fen.find(' ')))) {
        return refuse("the placement must describe 8 ranks of 8 squares");
    }
    if (!position::IsWhiteOrBlack(p.SideToMove)) return refuse("the side to move must be w or b");
    if (result.whiteKings != 1 || result.blackKings != 1) {
        return refuse("the position needs exactly one white and one black king");
    }
    for (int right = 0; right < 4; ++right)
        if (!position::CastlingRookInPlace(p, right)) p.CastlingRights[right] = 0;
    // Only a square that a pawn of the side not to move can just have skipped: on rank 6 with
    // White to move (3 with Black), empty, with that pawn in front of it and its start square
    // behind it empty. Any other square would let a diagonal pawn step remove a piece that
    // was never passed by.
    const bool whiteToMove = p.SideToMove == position::Side::White;
    const position::Side waiting = position::Opposite(p.SideToMove);
    const char file = p.EnPassantSquare[0], rank = p.EnPassantSquare[1];
    bool passable = file >= 'a' && file <= 'h' && rank == (whiteToMove ? '6' : '3');
    if (passable) {
        const int skipped = (whiteToMove ? 16 : 40) + (file - 'a');
        const int step = whiteToMove ? 8 : -8;  // from the skipped square towards the pawn
        passable = Holds(p, skipped + step, 'P', waiting) && p.Squares[skipped].Piece == ' ' &&
                   p.Squares[skipped - step].Piece == ' ';
    }
    if (!passable) p.EnPassantSquare = {'-', ' '};
    // The side that has just moved cannot have left its king in check.
    if (position::IsSquareAttacked(p, p.KingSquares[position::SideIndex(waiting)], waiting)) {
        result.ok = false;
        result.message = std::string(kFenErrorMessage);
        result.reason = "the side not to move is in check";
    }
    return result;
}

FenReadResult ReadFen(std::string_view fen, const position::PositionRecord& before) {
    FenReadResult result;
    result.position = before;
    position::PositionRecord& p = result.position;
    auto fail = [&](const char* reason) {
        result.ok = false;
        result.message = std::string(kFenErrorMessage);
        result.reason = reason;
        return result;
    };
    const char* const kMissingField = "a field or the blank before it is missing";

    const std::size_t firstBlank = fen.find(' ');
    if (firstBlank == npos || firstBlank + 1 >= fen.size()) return fail(kMissingField);
    const std::string_view placement = fen.substr(0, firstBlank);
    const char side = static_cast<char>(std::toupper(static_cast<unsigned char>(fen[firstBlank + 1])));

    const std::size_t castlingStart = firstBlank + 3;
    if (castlingStart > fen.size()) return fail(kMissingField);
    const std::size_t castlingEnd = fen.find(' ', castlingStart);
    if (castlingEnd == npos) return fail(kMissingField);
    const std::string_view castling = fen.substr(castlingStart, castlingEnd - castlingStart);

    const std::size_t epEnd = fen.find(' ', castlingEnd + 1);
    if (epEnd == npos) return fail(kMissingField);
    const std::string_view ep = fen.substr(castlingEnd + 1, epEnd - castlingEnd - 1);

    std::string_view counters = fen.substr(epEnd + 1);
    while (!counters.empty() && counters.front() == ' ') counters.remove_prefix(1);
    const std::size_t counterBlank = counters.find(' ');
    if (counterBlank == npos) return fail(kMissingField);
    auto halfmove = CounterValue(counters.substr(0, counterBlank));
    auto fullmove = CounterValue(counters.substr(counterBlank + 1));
    // A count of moves below zero describes no position, and written back it would make a
    // FEN no other reader takes.
    if (!halfmove || !fullmove || *halfmove < 0 || *fullmove < 0) {
        return fail("a move counter is out of range");
    }

    p.SideToMove = position::SideFromLetter(side);
    p.EnPassantSquare = {ep.size() > 0 ? ep[0] : ' ', ep.size() > 1 ? ep[1] : ' '};
    p.HalfmoveClock = *halfmove;
    p.FullmoveNumber = *fullmove;

    int s = 0;
    for (char c : placement) {
        if (c == '/') continue;
        if (c >= '1' && c <= '8') {
            int run = c - '0';
            if (s + run > 64) return fail("the placement runs past h1");
            for (int k = 0; k < run; ++k) p.Squares[s++].Piece = ' ';
            continue;
        }
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!position::IsPieceLetter(upper)) return fail("the placement holds a character that is no piece");
        if (s > 63) return fail("the placement runs past h1");
        p.Squares[s].Piece = upper;
        p.Squares[s].Colour = upper == c ? position::Side::White : position::Side::Black;
        if (c == 'K') p.KingSquares[0] = position::Square(s), ++result.whiteKings;
        if (c == 'k') p.KingSquares[1] = position::Square(s), ++result.blackKings;
        ++s;
    }
    result.squaresDescribed = s;
    // The castling field is read against the placement: X-FEN's K and Q and Shredder-FEN's
    // file letters name rooks where they stand.
    ReadCastlingField(castling, p);
    result.ok = true;
    return result;
}

}  // namespace pgn
