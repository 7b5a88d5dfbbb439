/*
 * Derives the names of the two list files from the publishing file and formats their lines into a
 * string the caller passes, without opening a file.
 */
#include "export/publish_lists.h"

#include "export/publish_game.h"

namespace exporting {

namespace {

void AppendListLine(std::string& out, const std::string& text, const std::string& number) {
    out += text;
    // GameNumberText brings blanks of its own, so "B12" and game 7 give two blanks before the
    // digit and one after it.
    out += ' ';
    out += number;
    out += "\r\n";
}

}  // namespace

ListFileNames ListFileNamesFor(const std::string& publishFile) {
    return {WithExtension(publishFile, ".PLX"), WithExtension(publishFile, ".OPX")};
}

void AppendEcoListLine(std::string& out, const pgn::GameHeader& header, std::int64_t gameNumber) {
    AppendListLine(out, header.ECO, GameNumberText(gameNumber));
}

void AppendPlayerListLines(std::string& out, const pgn::GameHeader& header, std::int64_t gameNumber) {
    const std::string number = GameNumberText(gameNumber);
    AppendListLine(out, header.White, number);
    AppendListLine(out, header.Black, number);
}

}  // namespace exporting
