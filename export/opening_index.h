#pragma once
// The opening explorer's index of a PGN file, as one file, and the queries on it.
//
// The file holds, after a fixed header (which names the PGN file's identity and stamp, the
// sizes of the parts and a checksum of everything after the header):
//   - the games' facts, 8 bytes each: result, year, White's and Black's rating;
//   - the positions, sorted by key, in blocks of about 128: a block starts with the number of
//     low key bits it drops and its Rice parameter, then a bit stream with, per position, the
//     difference of its shortened key to the one before (Rice-coded) and one bit telling
//     whether one game or several reached it. A position of one game then gives that game's
//     number; one of several the size of its data, which follows the bit stream: its moves,
//     and for each move its number in the move list, its counts (stored only for moves of
//     many games; the others are counted from the games' facts) and the numbers of the games
//     that played it (in file order, as differences to the number before);
//   - the blocks' directory, 16 bytes each: the first position's key, where the block starts;
//   - the move list, 8 bytes each: the moves as PackMove packs them.
// A shortened key can match another position, so a query trusts no entry until it has read
// and replayed one of its games and found the position there; a position of one game takes
// its move from that replay. Positions past the opening, which nearly always have one game,
// cost about two bytes each this way.
// Integers are little-endian; counts in the data are base-128 varints. Nothing is trusted
// before the checksum has been compared, and a query never reads outside its block, so a
// damaged file is reported, not believed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/opening_game.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/result.h"
#include "position/position_key.h"

namespace exporting {

inline constexpr std::size_t kOpeningHeaderSize = 128;
inline constexpr std::size_t kOpeningGameFactsSize = 8;
inline constexpr std::size_t kOpeningDirectorySize = 16;
inline constexpr std::uint32_t kOpeningIndexVersion = 2;
// Positions per block (a block is closed only between two different keys).
inline constexpr std::size_t kOpeningBlockPositions = 128;
// A move played in at least this many games keeps its counts; fewer are counted at a query.
inline constexpr std::uint64_t kOpeningStoredCountsFrom = 16;

struct OpeningGameFacts {
    GameResult result = GameResult::Unknown;
    int year = 0;
    int whiteRating = 0;
    int blackRating = 0;
};
// A game's facts as the index keeps them (each field within 16 bits).
OpeningGameFacts FactsOfGame(const OpeningGame& game);
void EncodeFacts(const OpeningGameFacts& facts, std::uint8_t* out);

// A line of the moves table. The counts are of games.
struct ExplorerMove {
    std::string san;  // empty on the line of games that ended here
    bool endedHere = false;
    std::int64_t games = 0;
    std::int64_t whiteWins = 0;
    std::int64_t draws = 0;
    std::int64_t blackWins = 0;
    std::int64_t ratingSum = 0;  // of the player who made the move, where the game has one
    std::int64_t ratingCount = 0;
    int latestYear = 0;  // 0 where no game gives a year
};

// Keeps a game in a filtered query (the Find criteria); an empty filter keeps every game.
using GameFilter = std::function<bool(std::int64_t game)>;

struct ExplorerAnswer {
    bool found = false;  // the position is in the index
    std::vector<ExplorerMove> moves;  // most games first; the ended-here line among them
    std::int64_t gameCount = 0;       // games that reached the position
    std::vector<std::int64_t> games;  // game numbers in file order, from `firstGame` on
};

// The header's fields.
struct OpeningIndexHeader {
    platform::FileStamp source;
    std::int64_t gameCount = 0;
    std::int64_t positionCount = 0;
    std::int64_t blockCount = 0;
    std::int64_t moveCount = 0;
    std::uint64_t gamesOffset = 0;
    std::uint64_t blocksOffset = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t movesOffset = 0;
    std::uint64_t checksum = 0;
};

void EncodeOpeningHeader(const OpeningIndexHeader& header, std::uint8_t* out);
// Checksum of the bytes after the header, eight at a time (the last word padded with zeros).
class OpeningChecksum {
  public:
    void Add(const std::uint8_t* bytes, std::size_t size);
    std::uint64_t Value() const;

  private:
    std::uint64_t hash_ = 0x6A09E667F3BCC909ull;
    std::uint8_t pending_[8] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
    void AddWord(std::uint64_t word);
};

class OpeningIndex {
  public:
    // Opens the index file of `pgnFile` (indexed by `gameIndex`) and checks it whole: its
    // header, that it was made from the file as it is now (its stamp), its sizes against the
    // file's and its checksum. A failure says what is wrong; the caller then builds the index
    // again. The queries replay games through handles of their own on the PGN file and its
    // index, so they read nothing the caller's handles are busy with.
    platform::Status Open(const std::string& path, const platform::ByteFile& pgnFile,
                          const platform::RecordFile& gameIndex);
    bool IsOpen() const { return file_.IsOpen(); }
    std::int64_t GameCount() const { return header_.gameCount; }
    std::int64_t PositionCount() const { return header_.positionCount; }

    // The moves table and the games reaching `key`, the games from the 0-based `firstGame`
    // on, at most `maxGames` of them. Fails only on a read error or a damaged part.
    platform::Result<ExplorerAnswer> Query(const position::PositionKey& key,
                                           std::int64_t firstGame = 0, std::int64_t maxGames = 0,
                                           const GameFilter& filter = {}) const;

    platform::Result<OpeningGameFacts> Facts(std::int64_t game) const;

  private:
    struct Candidate;
    struct GamePage;
    // Fills `answer` from candidate `c` when a replay finds the position there (true).
    platform::Result<bool> Answer(const Candidate& c, const position::PositionKey& key,
                                  const GameFilter& filter, GamePage& page,
                                  ExplorerAnswer& answer) const;
    // Whether game `number` reached `key` in its indexed plies, the replay in `game`.
    platform::Result<bool> GameReaches(std::int64_t number, const position::PositionKey& key,
                                       OpeningGame& game) const;

    platform::ByteFile file_;
    platform::ByteFile pgnFile_;
    platform::RecordFile gameIndex_;
    OpeningIndexHeader header_;
    std::vector<PackedMove> moves_;
};

}  // namespace exporting
