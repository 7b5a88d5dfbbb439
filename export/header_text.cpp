/*
 * Builds the header text by appending line after line to one string, where an empty item leaves no
 * blank line behind.
 */
#include "export/header_text.h"

namespace exporting {

namespace {

void AppendPlayerLine(std::string& out, const char* prefix, const std::string& name,
                      const std::string& rating) {
    out += prefix;
    out += name;
    // Without a rating the brackets go too: "W: Smith" rather than "W: Smith ()".
    if (!rating.empty()) {
        out += " (";
        out += rating;
        out += ')';
    }
    out += "\r\n";
}

void AppendLineIfAny(std::string& out, const std::string& text) {
    if (text.empty()) return;
    out += text;
    out += "\r\n";
}

}  // namespace

std::string HeaderText(const pgn::GameHeader& shown) {
    std::string out;
    AppendPlayerLine(out, "W: ", shown.White, shown.WhiteELO);
    AppendPlayerLine(out, "B: ", shown.Black, shown.BlackELO);
    AppendLineIfAny(out, shown.Event);
    if (!shown.Site.empty() && !shown.Date.empty()) {
        AppendLineIfAny(out, shown.Site + ", " + shown.Date);
    } else {
        // At most one of the two is present here; with neither, the empty text adds no line.
        AppendLineIfAny(out, shown.Site.empty() ? shown.Date : shown.Site);
    }
    AppendLineIfAny(out, shown.ECO);
    return out;
}

}  // namespace exporting
