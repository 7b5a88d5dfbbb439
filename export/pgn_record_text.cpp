#include "export/pgn_record_text.h"

#include "pgn/pgn_writer.h"

namespace exporting {

std::string TagHeaderText(const pgn::GameHeader& header, bool analysisMode) {
    return pgn::PgnTagHeader(header, analysisMode, "\r\n");
}

std::string WrappedMovetext(std::string_view movetext, pgn::PgnLineEnding ending) {
    return pgn::WrapMovetext(movetext, pgn::LineEndText(ending));
}

std::string MultipleExportRecord(const pgn::GameHeader& header, std::string_view movetext,
                                 pgn::PgnLineEnding ending, bool analysisMode) {
    std::string out = TagHeaderText(header, analysisMode);
    out += "\r\n";
    out += WrappedMovetext(movetext, ending);
    out += "\r\n\r\n";
    return out;
}

}  // namespace exporting
