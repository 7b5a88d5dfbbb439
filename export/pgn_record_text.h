#pragma once
// The PGN text of one game as the exports write it: the tag lines of the header fields (each
// ending in CR LF), and the movetext cut into lines with the PGN file's own line end.
#include <string>
#include <string_view>

#include "pgn/line_reader.h"
#include "pgn/tag_reader.h"

namespace exporting {

// The tag lines: Event, Site, Date, Round, White, Black and Result always; ECO, WhiteELO and
// BlackELO when not empty; Setup "1" and FEN (the StartFen) when the game starts from a set-up
// position or `analysisMode` is on. Values are written as they stand, with a double quote or
// backslash escaped by a backslash so that the tag reader gets the same value back.
std::string TagHeaderText(const pgn::GameHeader& header, bool analysisMode = false);

// The movetext (lines separated by CR LF, as the moves box holds them) ready to be written:
// existing line breaks are kept, dropping empty lines; text after the last line break is cut
// at blanks into lines of at least 63 characters, its last 70 characters or fewer on one
// line. Every line ends in `ending`'s line end, the whole text in exactly one.
std::string WrappedMovetext(std::string_view movetext, pgn::PgnLineEnding ending);

// One record of the multiple export: the tag lines, CR LF, the wrapped movetext, CR LF and a
// final CR LF, so two empty lines stand between two records of the file.
std::string MultipleExportRecord(const pgn::GameHeader& header, std::string_view movetext,
                                 pgn::PgnLineEnding ending, bool analysisMode = false);

}  // namespace exporting
