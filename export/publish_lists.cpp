/*
 * Derives the two list names from the publishing file's name and formats the list lines, with one
 * shared helper fixing the layout of both lists.
 */
#include "export/publish_lists.h"

#include "export/publish_game.h"

namespace exporting {

namespace {

// `number` brings its own blanks, so "E04" and " 7 " give "E04  7 " with two blanks between.
void AppendListLine(std::string& out, const std::string& text, const std::string& number) {
    out += text;
    out += ' ';
    out += number;
    out += "\r\n";
}

}  // namespace

ListFileNames ListFileNamesFor(const std::string& publishFile) {
    const std::size_t slash = publishFile.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = publishFile.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/games" gives "a.b/games.PLX", while
    // "out/games.txt" gives "out/games.PLX".
    const std::string stem =
        dot != std::string::npos && dot >= nameStart ? publishFile.substr(0, dot) : publishFile;
    return {stem + ".PLX", stem + ".OPX"};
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
