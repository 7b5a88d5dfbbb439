/*
 * Splits SAN movetext into tokens, comments and annotations in one forward pass and reports them
 * to a visitor in text order. A character that cannot belong to a token first closes the open one
 * and then decides what is read next. Variations are parsed even when the visitor is told nothing
 * of them, because their braces and parentheses decide where they end.
 */
#include "pgn/movetext_reader.h"

namespace pgn {
namespace {

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

bool IsMark(char ch) { return ch == '!' || ch == '?'; }

// Index of the line end that ends the line holding `i` (text.size() when there is none).
std::size_t EndOfLine(std::string_view text, std::size_t i) {
    while (i < text.size() && !IsLineEnd(text[i])) ++i;
    return i;
}

}  // namespace

int MoveMarkNag(std::string_view marks) {
    static constexpr std::string_view kMarks[] = {"!", "?", "!!", "??", "!?", "?!"};
    for (int i = 0; i < 6; ++i)
        if (marks == kMarks[i]) return i + 1;
    return 0;
}

bool ReadMovetext(std::string_view text, MovetextVisitor& visitor) {
    const bool seesVariations = visitor.SeesVariations();
    std::size_t depth = 0;       // variations open around the current character
    std::size_t tokenStart = 0;  // 1-based start of the open token; 0 when none is open
    std::size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (IsTokenCharacter(ch)) {
            if (tokenStart == 0) tokenStart = i + 1;
            ++i;
            continue;
        }
        // Inside a variation a visitor of the main line sees nothing.
        const bool handOver = depth == 0 || seesVariations;
        // depth does not yet count this character: in "e4(d4)" e4 closes at depth 0 and d4 at
        // depth 1, so a main-line visitor gets only e4.
        if (tokenStart != 0) {
            std::string_view token = text.substr(tokenStart - 1, i + 1 - tokenStart);
            std::size_t start = tokenStart;
            tokenStart = 0;
            if (handOver && !visitor.OnToken(token, start)) return false;
        }
        if (ch == '{') {
            if (handOver) visitor.OnCommentOpen(i + 1);
            std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) return true;
            if (handOver) visitor.OnCommentClose(i + 1, close + 1);
            i = close + 1;
        } else if (ch == '(') {
            ++depth;
            if (seesVariations) visitor.OnVariationOpen(i + 1);
            ++i;
        } else if (ch == ')' && depth > 0) {
            // The test above keeps the unsigned depth from wrapping below zero on a stray ")".
            --depth;
            if (seesVariations) visitor.OnVariationClose(i + 1);
            ++i;
        } else if (ch == ';' || (ch == '%' && (i == 0 || IsLineEnd(text[i - 1])))) {
            i = EndOfLine(text, i);
        } else if (ch == '$') {
            std::size_t start = i + 1;
            ++i;
            int nag = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // "$12345" gives 1234: the number stops growing once it reaches 1000, so it cannot
                // overflow, but the remaining digits are still consumed, or they would be read as
                // a token.
                if (nag < 1000) nag = nag * 10 + (text[i] - '0');
                ++i;
            }
            // start is also the index of the first digit, so a bare "$" reports nothing.
            if (handOver && i > start) visitor.OnNag(start, nag);
        } else if (IsMark(ch)) {
            std::size_t start = i;
            while (i < text.size() && IsMark(text[i])) ++i;
            int nag = MoveMarkNag(text.substr(start, i - start));
            if (handOver && nag != 0) visitor.OnNag(start + 1, nag);
        } else {
            // Blanks, dots, "+" and "/" only separate, so "1/2-1/2" arrives as "1", "2-1" and "2".
            ++i;
        }
    }
    if (tokenStart != 0 && (depth == 0 || seesVariations)) {
        if (!visitor.OnToken(text.substr(tokenStart - 1), tokenStart)) return false;
    }
    return true;
}

}  // namespace pgn
