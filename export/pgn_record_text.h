#pragma once
// The PGN text of one game as the exports write it: the tag lines of the header fields (each
// ending in CR LF), and the movetext cut into lines with the PGN file's own line end. Both are
// the PGN writer's builders (pgn/pgn_writer.h), named here by the exports' line-end choices.
#include <string>
#include <string_view>

#include "pgn/line_reader.h"
#include "pgn/tag_reader.h"

namespace exporting {

// The tag lines of `header`, each ending in CR LF (pgn::PgnTagHeader).
std::string TagHeaderText(const pgn::GameHeader& header, bool analysisMode = false);

// The movetext cut into lines (pgn::WrapMovetext), every line ending in `ending`'s line end
// (CR LF when none was detected), the whole text in exactly one.
std::string WrappedMovetext(std::string_view movetext, pgn::PgnLineEnding ending);

// One record of the multiple export: the tag lines, CR LF, the wrapped movetext, CR LF and a
// final CR LF, so two empty lines stand between two records of the file.
std::string MultipleExportRecord(const pgn::GameHeader& header, std::string_view movetext,
                                 pgn::PgnLineEnding ending, bool analysisMode = false);

}  // namespace exporting
