#pragma once
// Loading one game of the open PGN file: its index record, its lines, the header fields,
// the start position (the standard one, or the FEN tag's when the Setup tag says so), the
// movetext for the moves box, and the replay of that movetext into the position store.
// Nothing here touches a window: the caller shows the fields and the messages.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pgn/game_index.h"
#include "pgn/game_model.h"
#include "pgn/game_text.h"
#include "pgn/line_reader.h"
#include "pgn/position_store.h"
#include "pgn/replay.h"
#include "pgn/tag_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "position/position_record.h"

namespace pgn {

// The most of one game the program shows: bytes of its text, and moves (variations included).
// A longer game (no real one comes near) is shown in part, so that its text, tree and
// positions stay within a bounded memory.
inline constexpr std::size_t kShownGameBytes = std::size_t{64} << 20;
inline constexpr std::size_t kShownGameMoves = 500000;

struct LoadedGame {
    // False when the game's lines could not be read (bad number, read error, the file changed
    // since it was indexed): `messages` says why and buffers and store are as they were.
    bool ok = false;
    GameIndexRecord record;   // becomes CurrentGameRecord
    GameHeader header;        // the header fields, SetupGame and StartFen
    // The game as a model (LoadGame only): its lines as the file has them, its start position
    // and the tree of its moves.
    GameModel model;
    position::PositionRecord start;  // the position the moves were replayed from
    // For txtPGNMoves: each movetext line followed by CR LF. LoadGame leaves it empty: its
    // model holds the movetext (model.Movetext()), so a long one is not held twice.
    std::string movetext;
    std::string gameCaption;  // for lblPGNGame: "Game " and the game number
    // The FEN tag could not be read: its message is in `messages`, the moves were not
    // replayed, and the store holds one position, an empty board, also in buffers 1 and 2.
    bool fenError = false;
    // The Variant tag names rules that are not played (Crazyhouse, Atomic, ...): the message
    // is in `messages`, the moves were not replayed and the store holds the start position.
    bool variantNotPlayed = false;
    ReplayOutcome replay;     // LastPly, the comment index, SideToMoveInCheck
    // What to show, in order: a read failure, that the game is cut, the FEN message, or the
    // replay's messages.
    std::vector<std::string> messages;
    // Only the game's first part was read (see LoadGame's `maxBytes`): what is loaded is not
    // the whole game and must not be written back in its place.
    bool cut = false;
};

// Shown after the replay when the movetext ends inside a brace comment (the comment, and so
// the game, runs to the end of the file or to the game's last line).
inline constexpr std::string_view kCommentNotClosedMessage =
    "A comment is not closed: it runs to the end of the game.";

// Sets buffers 1 and 2 to the game's start position and replays its movetext into the store.
// Used by LoadGame, and by every other reader of a game's lines.
LoadedGame LoadGameFromLines(const std::vector<std::string>& lines, position::PositionBuffers& buffers,
                             PositionStore& store, ReplayVisitor* visitor = nullptr);

// The same from a header and a movetext already split apart (the movetext's lines separated
// by CR LF, CR or LF).
LoadedGame ReplayGameText(GameHeader header, std::string movetext, position::PositionBuffers& buffers,
                          PositionStore& store, ReplayVisitor* visitor = nullptr);

// What is wrong with a game's score before it is written anywhere: the movetext replayed from
// the game's start position (the FEN of a set-up game) into a store that keeps nothing. Empty
// when every move plays; otherwise the messages loading the game would show (the FEN message,
// or the replay's square-name and "Error in game score near ..." messages).
std::vector<std::string> ScoreErrors(const GameHeader& header, std::string_view movetext);

// Loads game `gameNumber` (1-based) of `pgnFile` through record `gameNumber` of `index`,
// with its model. With `maxBytes` or `maxMoves` (0: no limit), a game of more text or more
// moves than that is loaded up to there only (its lines up to the first move past the limit),
// `cut` is set and the first message says so.
LoadedGame LoadGame(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                    std::int64_t gameNumber,
                    position::PositionBuffers& buffers, PositionStore& store,
                    ReplayVisitor* visitor = nullptr, std::size_t maxBytes = 0,
                    std::size_t maxMoves = 0);

// The message of a game loaded only in part.
std::string CutGameMessage(std::int64_t gameNumber);

// The board shown after a FEN that cannot be read: no pieces, White to move, no rights.
position::PositionRecord EmptyBoard();

}  // namespace pgn
