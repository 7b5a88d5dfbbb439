#pragma once
// Reading the tag lines of a game's header block into the header fields of the window.
#include <optional>
#include <string>
#include <string_view>

namespace pgn {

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
    bool SetupGame = false;                         // a Setup tag with the value "1"
    std::string StartFen;                           // the FEN tag's value, used only with SetupGame
};

// A tag name (upper-cased, cut before any ":") and its value, escapes resolved.
struct TagPair {
    std::string Name;
    std::string Value;
};

// Cuts a header line into name and value. The line need not look like a tag pair: without
// double quotes the name and value are separated by the first blank ([Event MyClub]).
// Returns nothing for a line from which no name can be cut (no quote and no blank after the
// name's start) and for an escape line starting with "%".
std::optional<TagPair> ReadTagLine(std::string_view line);

// The option button selected by a Result value.
ResultOption ResultOptionOf(std::string_view value);

// Reads one header line into the header; tags the window does not show are ignored.
void ApplyTagLine(GameHeader& header, std::string_view line);

}  // namespace pgn
