#pragma once
// The PGN text of one game as the multiple export writes it, through the PGN writer's builders
// (pgn/pgn_writer.h), every line ending in the open PGN file's own line end.
#include <string>
#include <string_view>

#include "pgn/line_reader.h"
#include "pgn/tag_reader.h"

namespace exporting {

// One record of the multiple export: the tag lines, an empty line, the wrapped movetext, an
// empty line and one more line end, so two empty lines stand between two records of the file.
// Every line ends in `ending`'s line end (CR LF when none was detected).
std::string MultipleExportRecord(const pgn::GameHeader& header, std::string_view movetext,
                                 pgn::PgnLineEnding ending, bool analysisMode = false);

}  // namespace exporting
