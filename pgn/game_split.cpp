/*
 * Sorts lines into blank, escape, tag and other, and runs a state machine over those kinds to find
 * where each game of a PGN stream begins and ends. One template does the sorting for whole lines
 * and for file bytes still in a buffer, so both give their kinds by the same tests. FeedLine
 * classifies a line, passes its kind to Feed, then updates the open-comment flag that decides how
 * the next line is read. Lines must therefore arrive in file order, with Finish after the last one
 * to close a game still open.
 */
#include "pgn/game_split.h"



namespace pgn {

namespace {

bool IsTagNameStart(unsigned char c) { return tag_chars::Is(c, tag_chars::kNameStart); }
bool IsTagNameChar(unsigned char c) { return tag_chars::Is(c, tag_chars::kName); }

// Where a line's bytes come from: a whole line held as text (its end is the line's end, and
// a CR in it is a blank), or file bytes in a buffer (a CR or an LF ends the line).
enum class Source { kLine, kBuffer };

// Each read of a byte comes after a test that it exists: undecided() stops at the end of a partial
// buffer, lineEnds() at the end of the line. Keep that order, since `q` may equal `end`. For a
// buffer holding just "[Event" the result is nothing while more of the file follows, but Other at
// the end of the file, because no character closes the name.
template <Source source>
std::optional<LineKind> KindOf(const unsigned char* p, const unsigned char* end, bool endIsFileEnd) {
    constexpr bool kLineText = source == Source::kLine;
    // The bytes run out before the kind is decided, and more of the file follows.
    auto undecided = [&](const unsigned char* q) { return !kLineText && q == end && !endIsFileEnd; };
    auto lineEnds = [&](const unsigned char* q) {
        if (q == end) return true;
        if (kLineText) return false;
        return *q == '\n' || *q == '\r' || (endIsFileEnd && q + 1 == end && *q == 26);
    };
    static constexpr unsigned char kBom[3] = {0xEF, 0xBB, 0xBF};
    // A buffer may stop inside the mark: after EF BB alone, `bom` is 2 and the kind stays open
    // until more bytes are there.
    std::size_t bom = 0;
    while (bom < 3 && p + bom < end && p[bom] == kBom[bom]) ++bom;
    if (bom == 3) p += 3;
    else if (bom > 0 && undecided(p + bom)) return std::nullopt;

    if (undecided(p)) return std::nullopt;
    if (lineEnds(p)) return LineKind::Blank;
    // Tested before blanks are skipped, so "%" after a space does not make an escape line.
    if (*p == '%') return LineKind::Escape;
    const unsigned char* q = p;
    for (;; ++q) {
        if (undecided(q)) return std::nullopt;
        if (lineEnds(q)) return LineKind::Blank;
        if (!(*q == ' ' || *q == '\t' || (kLineText && *q == '\r'))) break;
    }
    if (*q != '[') return LineKind::Other;
    ++q;
    if (undecided(q)) return std::nullopt;
    if (lineEnds(q) || !IsTagNameStart(*q)) return LineKind::Other;
    for (++q;; ++q) {
        if (undecided(q)) return std::nullopt;
        if (lineEnds(q) || !IsTagNameChar(*q)) break;
    }
    if (lineEnds(q)) return LineKind::Other;
    return tag_chars::Is(*q, tag_chars::kAfterName) ? LineKind::Tag : LineKind::Other;
}

}  // namespace

LineKind ClassifyLine(std::string_view line) {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    // Dereferencing is sound because a kLine source is never undecided.
    return *KindOf<Source::kLine>(p, p + line.size(), true);
}

std::optional<LineKind> KindOfLineAt(const char* begin, const char* end, bool endIsFileEnd) {
    return KindOf<Source::kBuffer>(reinterpret_cast<const unsigned char*>(begin),
                                   reinterpret_cast<const unsigned char*>(end), endIsFileEnd);
}

// For "{a;b} ; {" from a closed state, the first ";" is comment text, "}" closes, and the second
// ";" hides the last "{", so the result is false.
bool CommentOpenAfter(std::string_view line, bool openBefore) {
    bool open = openBefore;
    bool lineStart = true;
    bool hidden = false;  // the rest of the line is a ";" comment or an escape line
    for (char c : line) {
        if (c == '\r' || c == '\n') {
            lineStart = true;
            hidden = false;
            continue;
        }
        const bool first = lineStart;
        lineStart = false;
        if (open) {
            if (c == '}') open = false;
        } else if (!hidden) {
            if (c == '{') open = true;
            else if (c == ';' || (first && c == '%')) hidden = true;
        }
    }
    return open;
}

std::vector<LineKind> ClassifyGameLines(const std::vector<std::string>& lines) {
    std::vector<LineKind> kinds;
    kinds.reserve(lines.size());
    GameSplitter splitter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        splitter.FeedLine(lines[i], static_cast<std::int64_t>(i) + 1);
        kinds.push_back(splitter.LastKind());
    }
    return kinds;
}

bool GameSplitter::FeedLine(std::string_view line, std::int64_t firstByte, bool lastOfFile) {
    const bool noLine = lastOfFile && line.empty();
    // An open comment overrides the line's look, so a blank or tag-like line inside it cannot end
    // the game.
    lastKind_ = commentOpen_ && !noLine ? LineKind::Other : ClassifyLine(line);
    const bool completed = Feed(lastKind_, firstByte);
    // Runs after Feed because it needs the new state: the line that enters the movetext may itself
    // open a comment, while one that ends the game clears the flag.
    commentOpen_ = state_ == State::Movetext && CommentOpenAfter(line, commentOpen_);
    return completed;
}

void GameSplitter::Begin(std::int64_t firstByte) {
    // The number is provisional until Commit stores it in gamesBegun_, so escape lines that lead
    // to no game use up no number.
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
    // Copied first, as Begin overwrites current_.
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
            } else if (kind == LineKind::Other) {
                // Moves straight after the tags, with no blank line between.
                state_ = State::Movetext;
            }
            return false;
        case State::AfterHeader:
            if (kind == LineKind::Blank || kind == LineKind::Escape) {
                ++pending_;
                return false;
            }
            if (kind == LineKind::Tag) return BeginNext(firstByte);
            // Two tag lines, three blank lines and a move line: the header state counted 3,
            // pending_ holds 2, and this adds 2 + 1 to reach 6. If a tag line comes instead, the
            // pending lines are left out of the finished game.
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
    // Opening is left out, since escape lines alone make no game.
    const bool open = state_ == State::Header || state_ == State::AfterHeader ||
                      state_ == State::Movetext;
    if (open) completed_ = current_;
    state_ = State::Between;
    commentOpen_ = false;
    return open;
}

}  // namespace pgn
