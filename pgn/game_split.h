#pragma once
// The rules that cut a PGN file into games, one line at a time. The indexer feeds every line
// of a file through a GameSplitter; the game loader splits one game's lines by the same
// classification, so both agree on where a header ends and the movetext begins.
//
// A game is a header (tag lines) and its movetext, or a movetext with no header at all:
// - a run of blank lines counts as one blank line wherever it stands;
// - a blank line after the movetext ends the game; so does a tag line, with or without a
//   blank line before it, which starts the next game;
// - the header runs to its first line that is neither a tag line nor an escape line: a blank
//   line, or a line of movetext that follows the tags directly; a tag line after that blank
//   line, before any movetext, ends a game that has no moves and starts the next one;
// - lines that begin with "%" are escape lines: they start no game and end none, but a game
//   that follows them directly begins with them;
// - inside a brace comment of the movetext every line is comment text, whatever it holds: a
//   blank line, a line that looks like a tag or an escape line; the comment ends only at its
//   "}". A ";" comment runs to the end of its line and opens nothing, and so does an escape
//   line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pgn {

enum class LineKind {
    Blank,   // nothing but spaces, tabs and carriage returns
    Escape,  // "%" in the first column
    Tag,     // "[" and a tag name, then a blank, a double quote or "]", after any blanks
    Other,   // movetext, or anything else
};

// A tag line opens like a tag pair: "[" as its first non-blank character, directly followed
// by a tag name, then a blank, a double quote or "]", as in [Event "x"], [Event x] and
// [Event]. Bracketed remarks such as [%clk 0:05] or [ If 25.Ke4 ...] in a comment are not.
// A UTF-8 byte-order mark at the start of a line is passed over.

// The characters of a tag line's opening, by the bits of their class.
namespace tag_chars {
inline constexpr unsigned char kNameStart = 1;  // ASCII letters and digits, "_"
inline constexpr unsigned char kName = 2;       // those and "+#=:-"
inline constexpr unsigned char kAfterName = 4;  // a blank, a tab, a double quote or "]"
struct Table {
    unsigned char of[256] = {};
    constexpr Table() {
        for (int c = 0; c < 256; ++c) {
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (alnum || c == '_') of[c] |= kNameStart | kName;
            if (c == '+' || c == '#' || c == '=' || c == ':' || c == '-') of[c] |= kName;
            if (c == ' ' || c == '\t' || c == '"' || c == ']') of[c] |= kAfterName;
        }
    }
};
inline constexpr Table kTable;
inline bool Is(unsigned char c, unsigned char classBits) { return (kTable.of[c] & classBits) != 0; }
}  // namespace tag_chars

// The kind of a whole line, given without its line end.
LineKind ClassifyLine(std::string_view line);

// True when the buffered line at `begin`, which opens with "[", is a tag line as far as the
// bytes before `end` show; false when it is not, or when they do not show it (the caller then
// asks KindOfLineAt). Inline, for the scanner's many header lines.
inline bool OpensTagLine(const char* begin, const char* end) {
    const auto* q = reinterpret_cast<const unsigned char*>(begin) + 1;
    const auto* stop = reinterpret_cast<const unsigned char*>(end);
    if (q >= stop || !tag_chars::Is(*q, tag_chars::kNameStart)) return false;
    for (++q; q < stop && tag_chars::Is(*q, tag_chars::kName); ++q) {
    }
    return q < stop && tag_chars::Is(*q, tag_chars::kAfterName);
}

// The kind of the line that starts at `begin` among buffered file bytes that run to `end`,
// read only as far as the kind is decided: a CR or an LF ends the line, and so does `end`
// when it is the end of the file (a DOS end-of-file mark just before it is then dropped).
// Nothing when the bytes up to `end` do not decide it and more of the file follows.
std::optional<LineKind> KindOfLineAt(const char* begin, const char* end, bool endIsFileEnd);

// Whether a brace comment is open after a line of movetext (given without its line end), given
// whether one was open before it. Reads braces as the movetext reader does: outside a comment
// a ";" or an escape line's "%" hides the rest of the line, and a CR or an LF in the text ends a line.
bool CommentOpenAfter(std::string_view line, bool openBefore);

// One game as the splitter delimits it.
struct SplitGame {
    std::int64_t number = 0;     // 1-based ordinal of the game
    std::int64_t firstByte = 1;  // 1-based position of its first line
    std::int64_t lineCount = 0;  // its lines up to its last header or movetext line
};

class GameSplitter {
public:
    // Which lines can change the splitter's state. In a movetext only a blank line or a tag
    // line can; in a header any line but a tag line (a blank line ends the header, any other
    // begins the movetext). A scanner may count the other lines with Skip instead of feeding
    // each one.
    enum class Interest { BlankOrTag, AllButTag, Every };
    Interest Wants() const {
        if (state_ == State::Movetext) return Interest::BlankOrTag;
        if (state_ == State::Header) return Interest::AllButTag;
        return Interest::Every;
    }

    // Feeds the next line. Returns true when the line completed a game, which Completed()
    // then holds; a tag line that ends a game has at the same time begun the next one.
    bool Feed(LineKind kind, std::int64_t firstByte);
    // Counts `count` lines that Wants() leaves out (only while Wants() is not Every).
    void Skip(std::int64_t count) { current_.lineCount += count; }
    // Feeds a whole line (without its line end) and follows the brace comments of the
    // movetext: a line that begins inside one is fed as movetext whatever it holds. The
    // empty text after a file's final line end (`lastOfFile`) is no line of a comment: it
    // ends the game as the end of the file does.
    bool FeedLine(std::string_view line, std::int64_t firstByte, bool lastOfFile = false);
    // The kind the last FeedLine fed the line as.
    LineKind LastKind() const { return lastKind_; }
    // The end of the file. Returns true when it completed the game that was open.
    bool Finish();
    // In a game's movetext (a scanner that feeds lines itself follows its comments there).
    bool InMovetext() const { return state_ == State::Movetext; }

    const SplitGame& Completed() const { return completed_; }
    // The game being read (or read last).
    const SplitGame& Current() const { return current_; }
    // How many games have begun so far. Escape lines alone begin none: a game begins with
    // its first line that is not an escape line.
    std::int64_t GamesBegun() const { return gamesBegun_; }

private:
    enum class State {
        Between,      // between games
        Opening,      // escape lines that may begin a game
        Header,       // in the header
        AfterHeader,  // blank lines after the header, before any movetext
        Movetext,     // in the movetext
    };
    void Begin(std::int64_t firstByte);
    void Commit(LineKind kind);
    bool BeginNext(std::int64_t firstByte);  // completes the open game, begins one at a tag line

    State state_ = State::Between;
    std::int64_t gamesBegun_ = 0;
    std::int64_t pending_ = 0;  // blank and escape lines after the header, not yet counted
    SplitGame current_;
    SplitGame completed_;
    bool commentOpen_ = false;  // FeedLine only: a brace comment of the movetext is open
    LineKind lastKind_ = LineKind::Blank;
};

// The kinds of one game's lines as a GameSplitter fed by FeedLine sees them: a line that
// begins inside a brace comment of the movetext is Other.
std::vector<LineKind> ClassifyGameLines(const std::vector<std::string>& lines);

}  // namespace pgn
