#pragma once
// The two text builders every PGN output uses: the tag header of the game in the window and
// the movetext cut into lines, both with the line end the caller asks for (the open PGN file's
// own, so that every file written has one line end throughout).
#include <string>
#include <string_view>

#include "pgn/tag_reader.h"

namespace pgn {

// The tag pairs of a game, one line each, every line followed by `lineEnd`:
// - Event, Site, Date, Round, White, Black and Result always, from the boxes; Result from the
//   option button (header.Result), "*" when none is selected;
// - ECO, WhiteElo and BlackElo when their boxes are not empty;
// - SetUp "1" and FEN (StartFen) when the game starts from a set-up position or an analysis
//   is running;
// - then every other tag pair the game had in its file (header.FileTags), in the file's order,
//   name and value unchanged. Tags the boxes show are not repeated, nor the game's own SetUp
//   and FEN when the program writes its own; a PlyCount that does not match the half-moves of
//   `movetext` is written with the count of `movetext`.
// The rating and set-up tags keep the spelling the game used (WhiteELO, Setup, ...); a game
// that had none gets WhiteElo, BlackElo and SetUp. Inside a value a double quote or a
// backslash is escaped with a backslash, and a CR or LF (which would split the tag line)
// becomes a blank.
std::string PgnTagHeader(const GameHeader& header, bool analysisMode, std::string_view lineEnd,
                         std::string_view movetext);

// The movetext ready to be written: its lines, each followed by `lineEnd`. A line break of the
// text is CR LF, CR or LF. Existing line breaks are kept however long the lines are; text after
// the last line break is cut at blanks into lines of at least 63 characters, the last 70
// characters or fewer staying on one line. Blank lines (empty, or only blanks and tabs) are
// dropped, because a blank line among the moves would end the game there for every reader;
// inside a brace comment they are comment text and are kept, as is every other line there.
// A brace comment still open at the end is closed by a last line "}", so that the game ends
// where its movetext ends and does not take in the lines written after it. The result ends
// in exactly one `lineEnd` (an empty movetext gives just `lineEnd`).
std::string WrapMovetext(std::string_view text, std::string_view lineEnd = "\r\n");

// The half-moves `movetext` plays on its main line, counted from its tokens as the replay
// reads them (move numbers, results, comments, variations and NAGs are not moves); counting
// stops at the result 0-1, where the replay stops too.
int CountHalfMoves(std::string_view movetext);

// `text` with every line end (CR LF, a lone CR or a lone LF) made `lineEnd`, so that a text
// put together from pieces ends all its lines alike.
std::string WithLineEnd(std::string_view text, std::string_view lineEnd);

// A tag value with double quotes and backslashes escaped and line breaks made blanks.
std::string EscapeTagValue(std::string_view value);

}  // namespace pgn
