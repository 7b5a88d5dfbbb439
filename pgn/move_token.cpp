#include "pgn/move_token.h"

namespace pgn {

long LeadingNumber(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
        negative = token[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        // Only zero or not zero matters; stop growing once the value is known to be non-zero.
        if (value < 1000000) value = value * 10 + (token[i] - '0');
    }
    return negative ? -value : value;
}

MoveToken ParseMoveToken(std::string_view t) {
    MoveToken move;
    if (LeadingNumber(t) != 0) return move;  // move numbers, 1-0, the pieces of 1/2-1/2
    if (t == "O-O" || t == "0-0" || t == "OO" || t == "00") {
        move.kind = TokenKind::CastleKingSide;
        return move;
    }
    if (t == "O-O-O" || t == "0-0-0" || t == "OOO" || t == "000") {
        move.kind = TokenKind::CastleQueenSide;
        return move;
    }
    if (t == "--" || t == "Z0") {
        move.kind = TokenKind::NullMove;
        return move;
    }
    if (t == "0-1") {
        move.kind = TokenKind::EndOfGame;
        return move;
    }

    move.kind = TokenKind::Move;
    char first = t.empty() ? 0 : t.front();
    if (first == 'K' || first == 'Q' || first == 'R' || first == 'B' || first == 'N') move.piece = first;

    std::size_t equals = t.find('=');
    if (equals != std::string_view::npos) {
        // "=" with nothing after it still asks for a promotion, to a piece that does not exist.
        move.promotion = equals + 1 < t.size() ? t[equals + 1] : ' ';
        t = t.substr(0, equals);
    } else if (!t.empty() && (t.back() == 'Q' || t.back() == 'R' || t.back() == 'B' || t.back() == 'N')) {
        move.promotion = t.back();
        t.remove_suffix(1);
    }

    std::size_t targetStart = t.size() >= 2 ? t.size() - 2 : 0;
    move.targetText = t.substr(targetStart);
    for (char ch : t.substr(0, targetStart)) {
        if (ch >= 'a' && ch <= 'h') move.originFile = ch - 'a';
        else if (ch >= '1' && ch <= '8') move.originRow = 8 - (ch - '0');
    }
    return move;
}

}  // namespace pgn
