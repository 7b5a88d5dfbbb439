/*
 * Finds the bracketed commands inside a move comment, reads the values of those it knows, and
 * separates them from the prose a user sees and edits. One scan supplies the spans for every
 * public function, so they agree on what counts as a command. A value is kept only when it has the
 * expected shape, while a command with an unknown name or a bad value is still hidden from the
 * shown text and put back after an edit.
 */
#include "pgn/comment_commands.h"

#include <cctype>

namespace pgn {

namespace {

// The views point into the scanned text, so a span must not outlive it.
struct CommandSpan {
    std::size_t begin;  // the "["
    std::size_t end;    // just past the "]"
    std::string_view name;
    std::string_view arguments;
};

// Every "[%name arguments]" of the text, in order. A "[%" without its "]" is text.
std::vector<CommandSpan> FindCommands(std::string_view text) {
    std::vector<CommandSpan> found;
    std::size_t pos = 0;
    while ((pos = text.find("[%", pos)) != std::string_view::npos) {
        const std::size_t close = text.find(']', pos + 2);
        // No "]" follows here, so no later "[%" could be closed either and the scan can stop.
        if (close == std::string_view::npos) break;
        std::string_view body = text.substr(pos + 2, close - pos - 2);
        std::size_t nameEnd = 0;
        while (nameEnd < body.size() && std::isalpha(static_cast<unsigned char>(body[nameEnd])))
            ++nameEnd;
        if (nameEnd == 0) {
            // Without a letter after "[%" this is plain text; stepping past just these two bytes
            // still finds a real command before the same "]".
            pos += 2;
            continue;
        }
        std::string_view arguments = body.substr(nameEnd);
        while (!arguments.empty() && (arguments.front() == ' ' || arguments.front() == '\t'))
            arguments.remove_prefix(1);
        while (!arguments.empty() && (arguments.back() == ' ' || arguments.back() == '\t'))
            arguments.remove_suffix(1);
        found.push_back({pos, close + 1, body.substr(0, nameEnd), arguments});
        // Resuming after the bracket keeps spans in order and free of overlap, which the cutting
        // in CommentWithoutCommands relies on.
        pos = close + 1;
    }
    return found;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// h:mm:ss with an optional fraction: "0:02:30", "1:05:00.4".
bool IsClock(std::string_view s) {
    // digit means a digit was seen since the last separator, so "1::30" and a trailing colon are
    // refused.
    int colons = 0;
    bool digit = false, fraction = false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c == ':' && digit && !fraction) {
            ++colons;
            digit = false;
        } else if (c == '.' && digit && colons == 2 && !fraction) {
            fraction = true;
            digit = false;
        } else {
            return false;
        }
    }
    // One colon is enough, so "2:30" passes too, but a fraction needs both colons before it.
    return digit && colons >= 1 && colons <= 2;
}

// "0.17", "-1.05", "+3", "#3", "#-2".
bool IsEvaluation(std::string_view s) {
    bool mate = false;
    if (!s.empty() && s.front() == '#') {
        mate = true;
        s.remove_prefix(1);
    }
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    bool digits = false, point = false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !mate && !point && digits) {
            point = true;
        } else {
            return false;
        }
    }
    // digits is tested first, so back() is never called on an empty view; "3." is refused.
    return digits && s.back() != '.';
}

// "Ga4,Rb5" (squares) or "Ge2e4,Rd1d8" (arrows); items separated by commas or blanks.
void ReadMarks(std::string_view arguments, bool arrows, std::vector<CommentMark>& out) {
    std::size_t pos = 0;
    while (pos < arguments.size()) {
        std::size_t end = pos;
        while (end < arguments.size() && arguments[end] != ',' && !IsBlank(arguments[end])) ++end;
        const std::string_view item = arguments.substr(pos, end - pos);
        // This steps over one separator; in "Ga4, Rb5" the blank after the comma then yields an
        // empty item, which the length test drops. A malformed item is skipped without losing the
        // others.
        pos = end + 1;
        const std::size_t length = arrows ? 5 : 3;
        if (item.size() != length) continue;
        const char colour = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
        if (colour != 'G' && colour != 'R' && colour != 'Y' && colour != 'B') continue;
        const std::optional<position::Square> from = position::Square::FromName(item.substr(1, 2));
        const std::optional<position::Square> to =
            arrows ? position::Square::FromName(item.substr(3, 2)) : std::nullopt;
        if (!from || (arrows && !to)) continue;
        out.push_back({colour, *from, to});
    }
}

}  // namespace

CommentCommands ReadCommentCommands(std::string_view comment) {
    CommentCommands c;
    // When a command is repeated, the last valid clock, elapsed time or evaluation wins, while
    // squares and arrows accumulate.
    for (const CommandSpan& command : FindCommands(comment)) {
        const std::string_view a = command.arguments;
        if (command.name == "clk" && IsClock(a))
            c.clock = a;
        else if (command.name == "emt" && IsClock(a))
            c.elapsed = a;
        else if (command.name == "eval" && IsEvaluation(a.substr(0, a.find_first_of(", ")))) {
            // lichess may follow the value with a depth: "[%eval 0.17,22]".
            c.eval = a.substr(0, a.find_first_of(", "));
        } else if (command.name == "csl")
            ReadMarks(a, false, c.squares);
        else if (command.name == "cal")
            ReadMarks(a, true, c.arrows);
    }
    return c;
}

bool HasCommentCommands(std::string_view comment) {
    return !FindCommands(comment).empty();
}

std::string CommentWithoutCommands(std::string_view comment) {
    const std::vector<CommandSpan> commands = FindCommands(comment);
    // A comment without commands comes back untouched, outer blanks included; trimming happens
    // only after something was cut out.
    if (commands.empty()) return std::string(comment);
    std::string out;
    std::size_t pos = 0;
    for (const CommandSpan& command : commands) {
        out.append(comment.substr(pos, command.begin - pos));
        // The blanks after a command go with it, so "Good [%clk 0:01:00] move" becomes "Good move"
        // with a single blank.
        pos = command.end;
        while (pos < comment.size() && IsBlank(comment[pos])) ++pos;
    }
    out.append(comment.substr(pos));
    std::size_t first = 0;
    while (first < out.size() && IsBlank(out[first])) ++first;
    std::size_t last = out.size();
    while (last > first && IsBlank(out[last - 1])) --last;
    return out.substr(first, last - first);
}

std::string CommentWithCommands(std::string_view original, std::string_view shown) {
    const std::vector<CommandSpan> commands = FindCommands(original);
    if (commands.empty()) return std::string(shown);
    // Unedited text returns the original exactly, keeping commands that stood in the middle of the
    // prose where they were.
    if (shown == CommentWithoutCommands(original)) return std::string(original);
    std::string kept;
    for (const CommandSpan& command : commands) {
        if (!kept.empty()) kept += ' ';
        kept.append(original.substr(command.begin, command.end - command.begin));
    }
    if (shown.empty()) return kept;
    std::size_t first = 0;
    while (first < original.size() && IsBlank(original[first])) ++first;
    // After an edit the commands are gathered on one side: in front if the original opened with
    // one, otherwise at the end. "Good [%clk 0:01:00] move" edited to "Bad" becomes "Bad [%clk
    // 0:01:00]".
    const bool commandsFirst = first == commands.front().begin;
    return commandsFirst ? kept + " " + std::string(shown) : std::string(shown) + " " + kept;
}

}  // namespace pgn
