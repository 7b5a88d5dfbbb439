#pragma once
// What the main window keeps while it shows the games of a PGN file: the comment index of the
// game last replayed, the size and time of the file when it was indexed (a revision needs the
// file unchanged since then), how many games the index holds, and the GameChanging flag that
// tells the move scroll bar's Change a change made by the program from one made by the user.
//
// The window's PGN viewer is split by job: pgn_index_command.cpp indexes a file into the
// window, pgn_load_command.cpp loads one game into it, pgn_navigation.cpp shows positions and
// comments and handles the scroll bars and the step buttons.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pgn/line_reader.h"
#include "pgn/replay.h"
#include "pgn/tag_reader.h"
#include "platform/byte_file.h"

namespace ui {

struct PgnViewerState {
    bool GameChanging = false;
    // Set while the program writes the moves box, whose Change is then no edit of the game.
    bool SettingMoves = false;
    // The "{" in the shown game's movetext of the comment the Annotation frame edits (0: none
    // that can be edited), and the flag that tells the program's writes of it from the user's.
    // The frame shows every comment of the move, a blank line between; it edits the last one,
    // and AnnotFixedText is the text of the others above it.
    std::size_t AnnotBrace = 0;
    std::string AnnotFixedText;
    bool SettingAnnot = false;
    // Set while the program sets the game scroll bar's range, whose Change must not load.
    bool SettingGameRange = false;
    // How often indexing shows its progress and looks for Esc, and the reading buffer;
    // tests make both small.
    std::chrono::milliseconds IndexProgressInterval{100};
    std::size_t IndexBufferSize = pgn::PgnLineReader::kDefaultBufferSize;
};

// The lblMsg caption while indexing, for the games found so far; it fits the 24 columns.
std::string IndexProgressCaption(std::int64_t gamesFound);
// The message line while a game is read far into a compressed file: "Reading 45%  Esc stops".
std::string LongReadProgressCaption(std::int64_t done, std::int64_t total);

}  // namespace ui
