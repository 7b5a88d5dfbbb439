#include "pgn/pgn_writer.h"

#include <vector>

namespace pgn {
namespace {

std::string_view ResultText(ResultOption result) {
    switch (result) {
        case ResultOption::WhiteWins: return "1-0";
        case ResultOption::BlackWins: return "0-1";
        case ResultOption::Draw: return "1/2-1/2";
        case ResultOption::NoResult: break;
    }
    return "*";
}

void AppendTag(std::string& out, std::string_view name, std::string_view value,
               std::string_view lineEnd) {
    out += '[';
    out += name;
    out += " \"";
    out += EscapeTagValue(value);
    out += "\"]";
    out += lineEnd;
}

bool IsLineBreakChar(char c) { return c == '\r' || c == '\n'; }

bool IsBlankText(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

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

std::string PgnTagHeader(const GameHeader& header, bool analysisMode, std::string_view lineEnd) {
    std::string out;
    AppendTag(out, "Event", header.Event, lineEnd);
    AppendTag(out, "Site", header.Site, lineEnd);
    AppendTag(out, "Date", header.Date, lineEnd);
    AppendTag(out, "Round", header.Round, lineEnd);
    AppendTag(out, "White", header.White, lineEnd);
    AppendTag(out, "Black", header.Black, lineEnd);
    AppendTag(out, "Result", ResultText(header.Result), lineEnd);
    if (!header.ECO.empty()) AppendTag(out, "ECO", header.ECO, lineEnd);
    if (!header.WhiteELO.empty()) AppendTag(out, "WhiteELO", header.WhiteELO, lineEnd);
    if (!header.BlackELO.empty()) AppendTag(out, "BlackELO", header.BlackELO, lineEnd);
    if (analysisMode || header.SetupGame) {
        AppendTag(out, "Setup", "1", lineEnd);
        AppendTag(out, "FEN", header.StartFen, lineEnd);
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
    out.reserve(text.size() + text.size() / 32 + lineEnd.size());
    for (std::string_view line : lines) {
        if (IsBlankText(line)) continue;
        out += line;
        out += lineEnd;
    }
    if (out.empty()) out += lineEnd;
    return out;
}

}  // namespace pgn
