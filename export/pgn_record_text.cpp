/*
 * Builds one exported PGN record by joining the writer's tag header and wrapped movetext, both
 * given the same line end, which is looked up once from `ending`.
 */
#include "export/pgn_record_text.h"

#include "pgn/pgn_writer.h"

namespace exporting {

std::string MultipleExportRecord(const pgn::GameHeader& header, std::string_view movetext,
                                 pgn::PgnLineEnding ending, bool analysisMode) {
    const std::string_view lineEnd = pgn::LineEndText(ending);
    std::string out = pgn::PgnTagHeader(header, analysisMode, lineEnd, movetext);
    out += lineEnd;
    out += pgn::WrapMovetext(movetext, lineEnd);
    out += lineEnd;
    out += lineEnd;
    return out;
}

}  // namespace exporting
