#pragma once
// The opening explorer's index of a PGN file, as one file, and the queries on it.
//
// The file holds, after a fixed header (which names the PGN file's identity and stamp, the
// sizes of the parts and a checksum of everything after the header):
//   - the games' facts, 8 bytes each: result, year, White's and Black's rating;
//   - the positions, 24 bytes each, sorted by key: key, check word, flags, where its data is;
//   - each position's data: its moves, and for each move its counts and the numbers of the
//     games that played it (in file order, as differences to the number before).
// Integers are little-endian; counts in the data are base-128 varints. Nothing is trusted
// before the checksum has been compared, and a query never reads outside the data part, so
// a damaged file is reported, not believed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/opening_game.h"
#include "platform/byte_file.h"
#include "platform/result.h"
#include "position/position_key.h"

namespace exporting {

inline constexpr std::size_t kOpeningHeaderSize = 112;
inline constexpr std::size_t kOpeningGameFactsSize = 8;
inline constexpr std::size_t kOpeningPositionSize = 24;
inline constexpr std::uint32_t kOpeningIndexVersion = 1;

// Position flags.
inline constexpr std::uint32_t kPositionCollided = 1;  // two positions share the key
inline constexpr std::uint32_t kPositionWhiteToMove = 2;

struct OpeningGameFacts {
    GameResult result = GameResult::Unknown;
    int year = 0;
    int whiteRating = 0;
    int blackRating = 0;
};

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
    bool found = false;               // the position is in the index
    bool collided = false;            // another position shares its key: the counts mix the two
    std::vector<ExplorerMove> moves;  // most games first; the ended-here line among them
    std::int64_t gameCount = 0;       // games that reached the position
    std::vector<std::int64_t> games;  // game numbers in file order, from `firstGame` on
};

// The header's fields.
struct OpeningIndexHeader {
    platform::FileStamp source;
    std::int64_t gameCount = 0;
    std::int64_t positionCount = 0;
    std::uint64_t gamesOffset = 0;
    std::uint64_t tableOffset = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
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
    // Opens the index file and checks it whole: its header, that it was made from the file
    // with `source` as its stamp, its sizes against the file's and its checksum. A failure
    // says what is wrong; the caller then builds the index again.
    platform::Status Open(const std::string& path, const platform::FileStamp& source);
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
    platform::ByteFile file_;
    OpeningIndexHeader header_;
};

// The base-128 varint writer and reader the data part uses.
void AppendVarint(std::string& out, std::uint64_t value);
// Reads a varint at `pos` of [data, data + size); false when it runs past the end.
bool ReadVarint(const std::uint8_t* data, std::size_t size, std::size_t& pos, std::uint64_t& value);

}  // namespace exporting
