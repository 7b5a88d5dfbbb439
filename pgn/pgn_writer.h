#pragma once
// The two text builders every PGN output uses: the tag header of the game in the window and
// the movetext cut into lines, both with the line end the caller asks for (CR LF for exports
// and the clipboard, the PGN file's own convention when a game is written back into it).
#include <string>
#include <string_view>

#include "pgn/tag_reader.h"

namespace pgn {

// The tag pairs of a game, one line each, every line followed by `lineEnd`: Event, Site, Date,
// Round, White, Black and Result always; ECO, WhiteELO and BlackELO when not empty; Setup "1"
// and FEN (StartFen) when the game starts from a set-up position or an analysis is running.
// Result comes from the option button (header.Result), "*" when none is selected. Inside a
// value a double quote or a backslash is escaped with a backslash, and a CR or LF (which would
// split the tag line) becomes a blank.
std::string PgnTagHeader(const GameHeader& header, bool analysisMode,
                         std::string_view lineEnd = "\r\n");

// The movetext ready to be written: its lines, each followed by `lineEnd`. A line break of the
// text is CR LF, CR or LF. Existing line breaks are kept however long the lines are; text after
// the last line break is cut at blanks into lines of at least 63 characters, the last 70
// characters or fewer staying on one line. Lines that are empty or hold only blanks are
// dropped, because a blank line inside a movetext would end the game there for every reader.
// The result ends in exactly one `lineEnd` (an empty movetext gives just `lineEnd`).
std::string WrapMovetext(std::string_view text, std::string_view lineEnd = "\r\n");

// A tag value with double quotes and backslashes escaped and line breaks made blanks.
std::string EscapeTagValue(std::string_view value);

}  // namespace pgn
