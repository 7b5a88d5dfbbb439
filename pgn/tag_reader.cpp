#include "pgn/tag_reader.h"

#include <cctype>

namespace pgn {
namespace {

// CR and LF are not blanks here, so Trim leaves them in place.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Resolves \" and \\ to " and \; any other backslash stays as it is.
std::string Unescape(std::string_view raw) {
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) ++i;
        value += raw[i];
    }
    return value;
}

// The quoted value from just after its opening quote. It ends at the last quote before the
// line's closing "]", so that quotes a file left unescaped inside the value
// ([Annotator ""Barnet Chess Club""], [Event "Fritz 5.00 (120")"]) stay part of it. Without
// a "]" after the value the last quote of the line ends it. Without a closing quote the value
// runs to the line's last character, which is left out (normally the "]").
std::string QuotedValue(std::string_view rest) {
    const std::size_t bracket = rest.rfind(']');
    std::size_t close = bracket == std::string_view::npos || bracket == 0
                            ? std::string_view::npos
                            : rest.rfind('"', bracket - 1);
    if (close == std::string_view::npos) close = rest.rfind('"');
    if (close != std::string_view::npos) return Unescape(rest.substr(0, close));
    std::string value = Unescape(rest);
    if (!rest.empty()) {
        // No closing quote: drop the last character of the line, as an unquoted value does.
        // An escape pair at the very end counts as that character.
        bool endsInEscape = rest.size() >= 2 && rest[rest.size() - 2] == '\\' &&
                            (rest.back() == '"' || rest.back() == '\\');
        if (!endsInEscape && !value.empty()) value.pop_back();
    }
    return value;
}

}  // namespace

std::optional<TagView> ReadTagLineView(std::string_view line, std::string& spill) {
    if (!line.empty() && line.front() == '%') return std::nullopt;
    std::size_t bracket = line.find('[');
    std::size_t nameStart = bracket == std::string_view::npos ? 0 : bracket + 1;
    std::size_t quote = line.find('"');

    std::size_t nameEnd;
    std::size_t valueStart;
    bool quoted = quote != std::string_view::npos;
    if (quoted) {
        if (quote < nameStart) return std::nullopt;
        nameEnd = quote;
        valueStart = quote + 1;
    } else {
        std::size_t blank = line.find(' ', nameStart + 1);
        if (blank == std::string_view::npos || nameStart >= line.size()) return std::nullopt;
        nameEnd = blank;
        valueStart = blank + 1;
    }

    std::string_view name = Trim(line.substr(nameStart, nameEnd - nameStart));
    std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) name = Trim(name.substr(0, colon));
    if (name.empty()) return std::nullopt;

    TagView tag;
    tag.Name = name;
    std::string_view rest = line.substr(valueStart);
    if (quoted) {
        if (rest.find('\\') != std::string_view::npos) {
            spill = QuotedValue(rest);
            tag.Value = Trim(spill);
        } else {
            // Without escapes the value is a stretch of the line (see QuotedValue).
            const std::size_t closing = rest.rfind(']');
            std::size_t close = closing == std::string_view::npos || closing == 0
                                    ? std::string_view::npos
                                    : rest.rfind('"', closing - 1);
            if (close == std::string_view::npos) close = rest.rfind('"');
            if (close != std::string_view::npos)
                rest = rest.substr(0, close);
            else if (!rest.empty())
                rest.remove_suffix(1);
            tag.Value = Trim(rest);
        }
    } else {
        if (!rest.empty()) rest.remove_suffix(1);
        tag.Value = Trim(rest);
    }
    return tag;
}

std::optional<TagPair> ReadTagLine(std::string_view line) {
    std::string spill;
    const std::optional<TagView> view = ReadTagLineView(line, spill);
    if (!view) return std::nullopt;
    return TagPair{std::string(view->Name), std::string(view->Value)};
}

bool SameAsciiTagName(std::string_view name, std::string_view asciiName) {
    if (name.size() != asciiName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((name[i] | 0x20) != (asciiName[i] | 0x20)) return false;
        // Only letters fold: "@" and "`" (and the like) differ by that bit too.
        const char folded = static_cast<char>(name[i] | 0x20);
        if (name[i] != asciiName[i] && (folded < 'a' || folded > 'z')) return false;
    }
    return true;
}

bool SameTagName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because toupper is undefined for negative char values, which
        // letters beyond ASCII can have.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view ResultText(ResultOption result) {
    switch (result) {
        case ResultOption::WhiteWins: return "1-0";
        case ResultOption::BlackWins: return "0-1";
        case ResultOption::Draw: return "1/2-1/2";
        case ResultOption::NoResult: break;
    }
    return "*";
}

// The match is exact: "*", "1/2" and an empty value all give NoResult.
ResultOption ResultOptionOf(std::string_view value) {
    if (value == "1-0") return ResultOption::WhiteWins;
    if (value == "0-1") return ResultOption::BlackWins;
    if (value == "1/2-1/2") return ResultOption::Draw;
    return ResultOption::NoResult;
}

void ApplyTagLine(GameHeader& header, std::string_view line) {
    std::optional<TagPair> tag = ReadTagLine(line);
    if (!tag) return;
    // A view into tag, valid only until the tag is moved into FileTags below.
    const std::string_view name = tag->Name;
    std::string* field = nullptr;
    if (SameTagName(name, "Event")) field = &header.Event;
    else if (SameTagName(name, "Site")) field = &header.Site;
    else if (SameTagName(name, "Date")) field = &header.Date;
    else if (SameTagName(name, "Round")) field = &header.Round;
    else if (SameTagName(name, "White")) field = &header.White;
    else if (SameTagName(name, "Black")) field = &header.Black;
    else if (SameTagName(name, "ECO")) field = &header.ECO;
    else if (SameTagName(name, "WhiteElo")) field = &header.WhiteELO;
    else if (SameTagName(name, "BlackElo")) field = &header.BlackELO;
    else if (SameTagName(name, "Result")) field = &header.ResultValue;
    else if (SameTagName(name, "FEN")) field = &header.StartFen;
    else if (SameTagName(name, "SetUp") && tag->Value == "1") header.SetupGame = true;
    // Result sets both the text field and the option. This must come before the move below, which
    // takes away name and value. SetUp has no text field: "1" sets the flag, and no other value
    // clears it.
    if (SameTagName(name, "Result")) header.Result = ResultOptionOf(tag->Value);

    std::string_view start = Trim(line);
    if (!start.empty() && start.front() == '[') {
        header.FileTags.push_back(std::move(*tag));
        // The value is read from FileTags because tag has been moved from. A line without a
        // leading bracket still fills its field but is not kept in FileTags.
        if (field) *field = header.FileTags.back().Value;
    } else if (field) {
        *field = std::move(tag->Value);
    }
}

}  // namespace pgn
