#pragma once
// Builds positions for the rule tests from the first four FEN fields (placement, side,
// castling, en-passant square). The rules library sits below the FEN reader, so the tests
// carry this small builder of their own; it trusts its input.
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

#include "position/position_record.h"

namespace position::testing {

inline PositionRecord BoardFromFen(std::string_view fen) {
    std::istringstream in{std::string(fen)};
    std::string placement, side = "w", castling = "-", ep = "-";
    in >> placement >> side >> castling >> ep;
    PositionRecord p;
    int s = 0;
    for (char c : placement) {
        if (c == '/') continue;
        if (c >= '1' && c <= '8') {
            for (int k = 0; k < c - '0'; ++k) p.Squares[s++] = SquareEntry{' ', Side::Black};
            continue;
        }
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        p.Squares[s] = SquareEntry{upper, upper == c ? Side::White : Side::Black};
        if (c == 'K') p.KingSquares[0] = Square(s);
        if (c == 'k') p.KingSquares[1] = Square(s);
        ++s;
    }
    p.SideToMove = side == "b" ? Side::Black : Side::White;
    p.CastlingRights = {0, 0, 0, 0};
    if (castling.find('K') != std::string::npos) p.CastlingRights[0] = -1;
    if (castling.find('Q') != std::string::npos) p.CastlingRights[1] = -1;
    if (castling.find('k') != std::string::npos) p.CastlingRights[2] = -1;
    if (castling.find('q') != std::string::npos) p.CastlingRights[3] = -1;
    p.EnPassantSquare = {ep[0], ep.size() > 1 ? ep[1] : ' '};
    return p;
}

// Both working buffers holding the position, as between two user actions.
inline PositionBuffers BuffersFromFen(std::string_view fen) {
    PositionBuffers b;
    b[1] = BoardFromFen(fen);
    b[2] = b[1];
    return b;
}

// Square number from its name, for readable test tables.
inline Square Sq(std::string_view name) {
    return *Square::FromName(name);
}

}  // namespace position::testing
