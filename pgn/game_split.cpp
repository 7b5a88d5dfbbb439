#include "pgn/game_split.h"

#include <cctype>

#include "pgn/line_reader.h"

namespace pgn {

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsTagNameStart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsTagNameChar(char c) {
    return IsTagNameStart(c) || c == '+' || c == '#' || c == '=' || c == ':' || c == '-';
}

}  // namespace

bool IsTagLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsBlankChar(line[i])) ++i;
    if (i == line.size() || line[i] != '[') return false;
    ++i;
    if (i == line.size() || !IsTagNameStart(line[i])) return false;
    while (i < line.size() && IsTagNameChar(line[i])) ++i;
    return i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '"' || line[i] == ']');
}

LineKind ClassifyLine(std::string_view line) {
    // A byte-order mark opens a file, or a part of a file joined from several.
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (line.starts_with(kUtf8Bom)) line.remove_prefix(kUtf8Bom.size());
    if (IsBlankLine(line)) return LineKind::Blank;
    if (line.front() == '%') return LineKind::Escape;
    if (IsTagLine(line)) return LineKind::Tag;
    return LineKind::Other;
}

GameSplitter::Interest GameSplitter::Wants() const {
    switch (state_) {
        case State::Header: return Interest::Blank;
        case State::Movetext: return Interest::BlankOrTag;
        default: return Interest::Every;
    }
}

void GameSplitter::Begin(std::int64_t firstByte) {
    current_.number = gamesBegun_ + 1;
    current_.firstByte = firstByte;
    current_.lineCount = 1;
}

// The game's first line that is not an escape line decides what the game opens with.
void GameSplitter::Commit(LineKind kind) {
    gamesBegun_ = current_.number;
    state_ = kind == LineKind::Tag ? State::Header : State::Movetext;
}

bool GameSplitter::BeginNext(std::int64_t firstByte) {
    completed_ = current_;
    Begin(firstByte);
    Commit(LineKind::Tag);
    return true;
}

bool GameSplitter::Feed(LineKind kind, std::int64_t firstByte) {
    switch (state_) {
        case State::Between:
            if (kind == LineKind::Blank) return false;
            Begin(firstByte);
            if (kind == LineKind::Escape) state_ = State::Opening;
            else Commit(kind);
            return false;
        case State::Opening:
            // Escape lines followed by a blank line are no game.
            if (kind == LineKind::Blank) {
                state_ = State::Between;
                return false;
            }
            ++current_.lineCount;
            if (kind != LineKind::Escape) Commit(kind);
            return false;
        case State::Header:
            ++current_.lineCount;
            if (kind == LineKind::Blank) {
                state_ = State::AfterHeader;
                pending_ = 0;
            }
            return false;
        case State::AfterHeader:
            if (kind == LineKind::Blank || kind == LineKind::Escape) {
                ++pending_;
                return false;
            }
            if (kind == LineKind::Tag) return BeginNext(firstByte);
            current_.lineCount += pending_ + 1;
            state_ = State::Movetext;
            return false;
        case State::Movetext:
            if (kind == LineKind::Blank) {
                completed_ = current_;
                state_ = State::Between;
                return true;
            }
            if (kind == LineKind::Tag) return BeginNext(firstByte);
            ++current_.lineCount;
            return false;
    }
    return false;
}

bool GameSplitter::Finish() {
    const bool open = state_ == State::Header || state_ == State::AfterHeader ||
                      state_ == State::Movetext;
    if (open) completed_ = current_;
    state_ = State::Between;
    return open;
}

}  // namespace pgn
