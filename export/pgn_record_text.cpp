#include "export/pgn_record_text.h"

namespace exporting {

namespace {

void AppendTag(std::string& out, std::string_view beginning, std::string_view value) {
    out += beginning;
    out += '"';
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += "\"]\r\n";
}

std::string_view ResultText(pgn::ResultOption result) {
    switch (result) {
    case pgn::ResultOption::WhiteWins: return "1-0";
    case pgn::ResultOption::BlackWins: return "0-1";
    case pgn::ResultOption::Draw: return "1/2-1/2";
    case pgn::ResultOption::NoResult: break;
    }
    return "*";
}

// `text` with every CR LF pair written as `lineEnd`.
void AppendWithLineEnds(std::string& out, std::string_view text, std::string_view lineEnd) {
    std::size_t start = 0;
    while (true) {
        std::size_t crlf = text.find("\r\n", start);
        if (crlf == std::string_view::npos) {
            out.append(text.substr(start));
            return;
        }
        out.append(text.substr(start, crlf - start));
        out.append(lineEnd);
        start = crlf + 2;
    }
}

}  // namespace

std::string TagHeaderText(const pgn::GameHeader& h, bool analysisMode) {
    std::string out;
    AppendTag(out, "[Event ", h.Event);
    AppendTag(out, "[Site ", h.Site);
    AppendTag(out, "[Date ", h.Date);
    AppendTag(out, "[Round ", h.Round);
    AppendTag(out, "[White ", h.White);
    AppendTag(out, "[Black ", h.Black);
    AppendTag(out, "[Result ", ResultText(h.Result));
    if (!h.ECO.empty()) AppendTag(out, "[ECO ", h.ECO);
    if (!h.WhiteELO.empty()) AppendTag(out, "[WhiteELO ", h.WhiteELO);
    if (!h.BlackELO.empty()) AppendTag(out, "[BlackELO ", h.BlackELO);
    if (analysisMode || h.SetupGame) {
        AppendTag(out, "[Setup ", "1");
        AppendTag(out, "[FEN ", h.StartFen);
    }
    return out;
}

std::string WrappedMovetext(std::string_view text, pgn::PgnLineEnding ending) {
    const std::string_view lineEnd = pgn::LineEndText(ending);
    constexpr std::size_t kLastPiece = 70;  // this many characters or fewer stay on one line
    constexpr std::size_t kLeastCut = 63;   // a cut line holds at least this many
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i <= kLastPiece) {
            AppendWithLineEnds(out, text.substr(i), lineEnd);
            break;
        }
        std::size_t h = text.find("\r\n", i);
        if (h == std::string_view::npos) h = text.find(' ', i + kLeastCut);
        if (h == std::string_view::npos) {
            out.append(text.substr(i));
            out.append(lineEnd);
            break;
        }
        out.append(text.substr(i, h - i));
        out.append(lineEnd);
        i = h + 1;
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
    }
    if (out.size() < lineEnd.size() || out.compare(out.size() - lineEnd.size(), lineEnd.size(), lineEnd) != 0) {
        out.append(lineEnd);
    }
    return out;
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
