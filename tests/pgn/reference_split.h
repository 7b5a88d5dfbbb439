#pragma once
// A plain reading of a whole file's bytes into lines and games, written for clarity and not
// for speed, against which the line reader and the indexer are checked: every line end as it
// comes (CR LF, CR, LF), a trailing end-of-file mark dropped from the last line, and games as
// the file's tag lines, blank lines and escape lines delimit them. Inside a brace comment of a
// movetext every line is comment text, whatever it looks like: the comment, and so the game,
// runs on to its "}" (or to the end of the file).
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

struct Line {
    std::string text;
    std::int64_t firstByte;  // 1-based
};

inline std::vector<Line> Lines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.push_back({std::string(bytes.substr(start, i - start)), static_cast<std::int64_t>(start) + 1});
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    std::string last(bytes.substr(start));
    if (!last.empty() && last.back() == 26) last.pop_back();
    lines.push_back({last, static_cast<std::int64_t>(start) + 1});
    return lines;
}

// The first line end's kind: 1 CR LF, 2 CR, 3 LF, or 0 when there is none.
inline int FirstLineEnd(std::string_view bytes) {
    std::size_t at = bytes.find_first_of("\r\n");
    if (at == std::string_view::npos) return 0;
    if (bytes[at] == '\n') return 3;
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 1 : 2;
}

enum Kind { kBlank, kEscape, kTag, kOther };

inline Kind KindOf(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (text.find_first_not_of(" \t\r") == std::string::npos) return kBlank;
    if (text[0] == '%') return kEscape;
    std::size_t open = text.find_first_not_of(" \t\r");
    if (text[open] != '[') return kOther;
    std::size_t name = open + 1;
    if (name == text.size() ||
        !(std::isalnum(static_cast<unsigned char>(text[name])) || text[name] == '_')) {
        return kOther;
    }
    std::size_t after = text.find_first_not_of(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_+#=:-", name);
    if (after == std::string::npos) return kOther;
    return text[after] == ' ' || text[after] == '\t' || text[after] == '"' || text[after] == ']' ? kTag : kOther;
}

// Whether a brace comment is open at the end of a movetext line, given whether one was open
// at its start. "{" opens a comment and the first "}" after it ends it; outside a comment a
// ";" hides the rest of the line, and so does a "%" in the first column (an escape line).
inline bool CommentOpenAtEnd(const std::string& text, bool open) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (open) {
            open = c != '}';
        } else if (c == ';' || (c == '%' && i == 0)) {
            return false;
        } else if (c == '{') {
            open = true;
        }
    }
    return open;
}

struct Game {
    std::int64_t firstByte;
    std::int64_t lineCount;
    std::vector<std::string> lines;
};

inline std::vector<Game> Games(const std::vector<Line>& lines) {
    const std::size_t n = lines.size();
    std::vector<Kind> kind;
    for (const Line& line : lines) kind.push_back(KindOf(line.text));
    auto skipWhile = [&](std::size_t i, auto pred) {
        while (i < n && pred(kind[i])) ++i;
        return i;
    };
    auto isBlank = [](Kind k) { return k == kBlank; };
    auto isEscape = [](Kind k) { return k == kEscape; };
    auto isTagOrEscape = [](Kind k) { return k == kTag || k == kEscape; };
    auto isBlankOrEscape = [](Kind k) { return k == kBlank || k == kEscape; };
    // The movetext from line `i` runs to a blank line or a tag line that stands outside every
    // brace comment. The empty rest after the file's last line end is no line of a comment.
    auto movetextEnd = [&](std::size_t i) {
        bool open = false;
        for (; i < n; ++i) {
            const bool fileRest = i + 1 == n && lines[i].text.empty();
            if ((!open || fileRest) && (kind[i] == kBlank || kind[i] == kTag)) break;
            open = CommentOpenAtEnd(lines[i].text, open);
        }
        return i;
    };

    std::vector<Game> games;
    std::size_t i = 0;
    while (true) {
        i = skipWhile(i, isBlank);
        if (i == n) break;
        const std::size_t start = i;
        const std::size_t opening = skipWhile(i, isEscape);
        std::size_t end = 0;
        if (opening == n || kind[opening] == kBlank) {  // escape lines alone are no game
            i = opening;
            continue;
        }
        if (kind[opening] == kOther) {
            end = movetextEnd(opening);
            i = end;
        } else {
            // The header: tag and escape lines, up to a blank line or a line of moves.
            const std::size_t headerEnd = skipWhile(opening, isTagOrEscape);
            const std::size_t moves = headerEnd == n              ? n
                                      : kind[headerEnd] == kOther ? headerEnd
                                                                  : skipWhile(headerEnd + 1, isBlankOrEscape);
            if (moves < n && kind[moves] == kOther) {
                end = movetextEnd(moves);
                i = end;
            } else {
                end = headerEnd < n ? headerEnd + 1 : n;
                i = moves;
            }
        }
        Game game{lines[start].firstByte, static_cast<std::int64_t>(end - start), {}};
        for (std::size_t k = start; k < end; ++k) game.lines.push_back(lines[k].text);
        games.push_back(game);
    }
    return games;
}

}  // namespace reference
