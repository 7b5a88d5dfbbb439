#include "pgn/movetext_reader.h"

namespace pgn {
namespace {

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Index of the line end that ends the line holding `i` (text.size() when there is none).
std::size_t EndOfLine(std::string_view text, std::size_t i) {
    while (i < text.size() && !IsLineEnd(text[i])) ++i;
    return i;
}

// Index just past the variation opened by the "(" at `open`: nested variations, brace
// comments and ";" comments inside it are passed over whole.
std::size_t SkipVariation(std::string_view text, std::size_t open) {
    std::size_t depth = 0;
    std::size_t i = open;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            if (--depth == 0) return i + 1;
        } else if (ch == '{') {
            std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) return text.size();
            i = close;
        } else if (ch == ';' || (ch == '%' && (i == 0 || IsLineEnd(text[i - 1])))) {
            i = EndOfLine(text, i);
            continue;
        }
        ++i;
    }
    return i;
}

}  // namespace

bool ReadMovetext(std::string_view text, MovetextVisitor& visitor) {
    std::size_t tokenStart = 0;  // 1-based start of the open token; 0 when none is open
    std::size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (IsTokenCharacter(ch)) {
            if (tokenStart == 0) tokenStart = i + 1;
            ++i;
            continue;
        }
        if (tokenStart != 0) {
            std::string_view token = text.substr(tokenStart - 1, i + 1 - tokenStart);
            std::size_t start = tokenStart;
            tokenStart = 0;
            if (!visitor.OnToken(token, start)) return false;
        }
        if (ch == '{') {
            visitor.OnCommentOpen(i + 1);
            std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) return true;
            visitor.OnCommentClose(i + 1, close + 1);
            i = close + 1;
        } else if (ch == '(') {
            i = SkipVariation(text, i);
        } else if (ch == ';' || (ch == '%' && (i == 0 || IsLineEnd(text[i - 1])))) {
            i = EndOfLine(text, i);
        } else if (ch == '$') {
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        } else {
            ++i;
        }
    }
    if (tokenStart != 0) {
        if (!visitor.OnToken(text.substr(tokenStart - 1), tokenStart)) return false;
    }
    return true;
}

}  // namespace pgn
