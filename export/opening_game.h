#pragma once
// What one game adds to the opening explorer: each position it reached in its first plies
// (counted once however often it came back), the move played from it, and the facts the
// explorer shows (result, the players' ratings, the year).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pgn/discard_position_store.h"
#include "position/position_key.h"
#include "position/position_record.h"

namespace exporting {

// Positions from the start up to and including the one after this many half-moves are kept.
inline constexpr int kExplorerPlies = 80;

// A move as up to 8 SAN characters packed into one word (first character lowest), or one of
// the two marks below, which no SAN packs to.
using PackedMove = std::uint64_t;
inline constexpr PackedMove kGameEndedHere = 0;    // the game's last position: no move followed
inline constexpr PackedMove kGameStoppedHere = 1;  // a move could not be read or played here

PackedMove PackMove(std::string_view san);
std::string UnpackMove(PackedMove move);

enum class GameResult : std::uint8_t { WhiteWins = 0, Draw = 1, BlackWins = 2, Unknown = 3 };

struct GamePosition {
    position::PositionKey key;
    bool whiteToMove = true;
    PackedMove move = kGameEndedHere;
};

struct OpeningGame {
    GameResult result = GameResult::Unknown;
    int whiteRating = 0;  // 0 where the game gives none
    int blackRating = 0;
    int year = 0;                         // 0 where the date gives none
    std::vector<GamePosition> positions;  // in the order the game first reached them
};

// The SAN (without a check sign) of the move that leads from `before` to `after`; "--" for a
// null move.
std::string SanBetween(const position::PositionRecord& before,
                       const position::PositionRecord& after);

// Reads one game from its lines, as every other reader of a game does, into `out`. A game whose
// score has an error counts up to the error; one whose FEN cannot be read adds no position.
// The positions kept are those up to `plies` half-moves from the game's start; with `only`,
// just that position (a scan for one position past the index's depth).
class OpeningGameReader {
  public:
    void Read(const std::vector<std::string>& lines, OpeningGame& out,
              int plies = kExplorerPlies, const position::PositionKey* only = nullptr);

  private:
    position::PositionBuffers buffers_;
    pgn::DiscardPositionStore store_;
};

// The rating of a tag value ("2650"), 0 for anything else.
int RatingOf(std::string_view value);
// The year of a PGN date ("1997.05.11", "1997.??.??"), 0 when it has none.
int YearOf(std::string_view date);

}  // namespace exporting
