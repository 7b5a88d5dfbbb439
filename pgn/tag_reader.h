#pragma once
// Reading the tag lines of a game's header block into the header fields of the window.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pgn {

// A tag name (cut before any ":", blanks around it removed, letter case as written) and its
// value, escapes resolved.
struct TagPair {
    std::string Name;
    std::string Value;
    bool operator==(const TagPair&) const = default;
};

// Whether two tag names are the same name: tag names are compared without regard to case.
bool SameTagName(std::string_view a, std::string_view b);

// Which result option button a Result value selects.
enum class ResultOption { NoResult, WhiteWins, BlackWins, Draw };

// The header fields a game fills, under the names of the controls that show them.
struct GameHeader {
    std::string Event;
    std::string Site;
    std::string Date;
    std::string Round;
    std::string White;
    std::string Black;
    std::string ECO;
    std::string WhiteELO;
    std::string BlackELO;
    std::string ResultValue;                        // the Result tag's text as read
    ResultOption Result = ResultOption::NoResult;   // the option button it selects
    bool SetupGame = false;                         // a SetUp tag with the value "1"
    std::string StartFen;                           // the FEN tag's value, used only with SetupGame
    // Every tag pair of the game's header as read, in the order of the file, with the names as
    // the file spells them. Writing the game back takes from these the tags the boxes do not
    // show and the game's own spelling of the rating and set-up tag names.
    std::vector<TagPair> FileTags;
};

// Cuts a header line into name and value. The line need not look like a tag pair: without
// double quotes the name and value are separated by the first blank ([Event MyClub]). A
// quoted value runs from the first quote to the last one before the closing "]", so quotes
// left unescaped inside it are kept ([Annotator ""Barnet Chess Club""]).
// Returns nothing for a line from which no name can be cut (no quote and no blank after the
// name's start) and for an escape line starting with "%".
std::optional<TagPair> ReadTagLine(std::string_view line);

// The same cut without copies: the name as a view into the line, the value too unless it
// holds an escape, in which case it is resolved into `spill` and the view points there.
struct TagView {
    std::string_view Name;
    std::string_view Value;
};
std::optional<TagView> ReadTagLineView(std::string_view line, std::string& spill);

// SameTagName for a name known to be ASCII (the names the header fields read), without the
// locale's case tables: the bytes of other characters never equal an ASCII letter anyway.
bool SameAsciiTagName(std::string_view name, std::string_view asciiName);

// The option button selected by a Result value.
ResultOption ResultOptionOf(std::string_view value);
// The Result value an option button stands for: "1-0", "0-1", "1/2-1/2", or "*" for none.
std::string_view ResultText(ResultOption result);

// Reads one header line into the header fields. A line in the shape of a tag pair (its first
// non-blank character "[") is also kept in FileTags.
void ApplyTagLine(GameHeader& header, std::string_view line);

}  // namespace pgn
