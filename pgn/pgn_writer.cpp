#include "pgn/pgn_writer.h"

#include <vector>

#include "pgn/game_model.h"
#include "pgn/game_split.h"
#include "pgn/move_token.h"
#include "pgn/movetext_reader.h"

namespace pgn {
namespace {

bool IsLineBreakChar(char c) { return c == '\r' || c == '\n'; }

// Appends the lines of `text` (split at CR LF, CR or LF) to `lines`.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsLineBreakChar(text[i])) {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = ++i;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
}

}  // namespace

std::string EscapeTagValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (IsLineBreakChar(c)) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string PgnTagHeader(const GameHeader& header, bool analysisMode, std::string_view lineEnd,
                         std::string_view movetext) {
    return EnteredGame(header, std::string(movetext), analysisMode).HeaderText(lineEnd);
}

int CountHalfMoves(std::string_view movetext) {
    class Counter : public MovetextVisitor {
    public:
        bool OnToken(std::string_view token, std::size_t) override {
            switch (ParseMoveToken(token).kind) {
                case TokenKind::Skip: return true;
                case TokenKind::EndOfGame: return false;
                case TokenKind::CastleKingSide:
                case TokenKind::CastleQueenSide:
                case TokenKind::NullMove:
                case TokenKind::Move: ++count; return true;
            }
            return true;
        }
        int count = 0;
    } counter;
    ReadMovetext(movetext, counter);
    return counter.count;
}

std::string WithLineEnd(std::string_view text, std::string_view lineEnd) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsLineBreakChar(c)) {
            out += c;
            continue;
        }
        out += lineEnd;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

std::string WrapMovetext(std::string_view text, std::string_view lineEnd) {
    constexpr std::size_t kKeepWhole = 70;  // a rest this short stays on one line
    constexpr std::size_t kMinCut = 63;     // a cut line holds at least this many characters

    // Lines up to the last line break are kept as they are.
    std::size_t lastBreak = text.find_last_of("\r\n");
    std::vector<std::string_view> lines;
    std::string_view tail = text;
    if (lastBreak != std::string_view::npos) {
        SplitLines(text.substr(0, lastBreak + 1), lines);
        tail = text.substr(lastBreak + 1);
    }
    // The text after the last line break is cut at blanks.
    while (tail.size() > kKeepWhole) {
        std::size_t cut = tail.find(' ', kMinCut);
        if (cut == std::string_view::npos) break;
        lines.push_back(tail.substr(0, cut));
        tail.remove_prefix(cut + 1);
    }
    if (!tail.empty()) lines.push_back(tail);

    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2 * lineEnd.size() + 1);
    bool inComment = false;  // a brace comment is open at the start of the line
    for (std::string_view line : lines) {
        const bool commentText = inComment;
        inComment = CommentOpenAfter(line, inComment);
        // Inside a comment a blank line is comment text, which every reader keeps.
        if (!commentText && ClassifyLine(line) == LineKind::Blank) continue;
        out += line;
        out += lineEnd;
    }
    // A comment left open would take in what follows the game in the file: it ends with the
    // movetext, as the replay read it.
    if (inComment) {
        out += '}';
        out += lineEnd;
    }
    if (out.empty()) out += lineEnd;
    return out;
}

}  // namespace pgn
