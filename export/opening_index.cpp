/*
 * Encodes the parts of the index's format and answers position queries from a finished index file.
 * The file holds a header, the games' facts, blocks of positions, a directory of the blocks and
 * the move list, in that order. Open() must succeed before Facts() or Query(): it checks layout
 * and checksum, loads the move list and takes its own handles on the PGN file and game index.
 * Query() finds the block through the directory and collects the positions whose shortened key
 * fits; Answer() then replays one game from the PGN to tell the right position from a lookalike.
 */
#include "export/opening_index.h"

#include <algorithm>
#include <cstring>

#include "export/opening_codes.h"
#include "pgn/game_text.h"

namespace exporting {
namespace {

constexpr char kMagic[8] = {'A', 'N', 'X', 'O', 'P', 'E', 'N', '1'};
// Two single bytes and two varints, each up to 10 bytes for a 64-bit number.
constexpr std::size_t kLongestBlockHead = 2 + 10 + 10;

platform::Failure Damaged(const std::string& path, const std::string& what) {
    return platform::Failure{"The explorer index " + path + " cannot be used: " + what};
}

OpeningGameFacts DecodeFacts(const std::uint8_t* in) {
    OpeningGameFacts f;
    f.result = static_cast<GameResult>(in[0] & 3);
    f.year = static_cast<int>(GetLittleEndian(in + 2, 2));
    f.whiteRating = static_cast<int>(GetLittleEndian(in + 4, 2));
    f.blackRating = static_cast<int>(GetLittleEndian(in + 6, 2));
    return f;
}

// A game without a known result raises only `games`, so wins and draws may add up to less. The
// rating counted is that of the player who made the move; a missing one (0) stays out of both the
// sum and its count, so it cannot pull an average down.
void CountGame(ExplorerMove& line, const OpeningGameFacts& facts, bool whiteMoved) {
    ++line.games;
    if (facts.result == GameResult::WhiteWins) ++line.whiteWins;
    if (facts.result == GameResult::Draw) ++line.draws;
    if (facts.result == GameResult::BlackWins) ++line.blackWins;
    const int rating = whiteMoved ? facts.whiteRating : facts.blackRating;
    if (rating > 0) {
        line.ratingSum += rating;
        ++line.ratingCount;
    }
    line.latestYear = std::max(line.latestYear, facts.year);
}

// Reads games' facts through a window of many games at a time, so that counting the games of
// a move (in ascending order) reads the facts part in a few large reads.
class FactsWindow {
  public:
    FactsWindow(const platform::ByteFile& file, std::uint64_t offset, std::int64_t gameCount)
        : file_(file), offset_(offset), gameCount_(gameCount), bytes_(kGames * kOpeningGameFactsSize) {}
    // False on a read error (the file's message in its LastError()).
    bool Get(std::int64_t game, OpeningGameFacts& facts) {
        // The window starts at the game asked for and reaches forward, so ascending reads hit it
        // many times while a step back loads it anew.
        if (game < first_ || game >= first_ + count_) {
            first_ = game;
            // Near the end the window is shorter: with 10000 games, asking for game 9000 loads the
            // 1001 games from 9000 to 10000.
            count_ = std::min<std::int64_t>(kGames, gameCount_ - game + 1);
            const std::size_t size = static_cast<std::size_t>(count_) * kOpeningGameFactsSize;
            const std::int64_t at = static_cast<std::int64_t>(offset_) +
                                    (game - 1) * static_cast<std::int64_t>(kOpeningGameFactsSize);
            if (count_ <= 0 || file_.ReadAt(at, bytes_.data(), size) != static_cast<std::int64_t>(size)) {
                count_ = 0;
                return false;
            }
        }
        facts = DecodeFacts(bytes_.data() + (game - first_) * kOpeningGameFactsSize);
        return true;
    }

  private:
    static constexpr std::int64_t kGames = 8192;
    const platform::ByteFile& file_;
    std::uint64_t offset_;
    std::int64_t gameCount_;
    std::vector<std::uint8_t> bytes_;
    std::int64_t first_ = 0, count_ = 0;
};

// The line of a move (or of the games that ended here) before any game is counted.
ExplorerMove EmptyLine(PackedMove move) {
    ExplorerMove line;
    // Neither mark has a SAN; only the ended one is flagged, and Answer() leaves lines of the
    // stopped one out of its result.
    line.endedHere = move == kGameEndedHere;
    line.san = line.endedHere || move == kGameStoppedHere ? std::string() : UnpackMove(move);
    return line;
}

}  // namespace

OpeningGameFacts FactsOfGame(const OpeningGame& game) {
    return {game.result, std::clamp(game.year, 0, 0xFFFF), std::clamp(game.whiteRating, 0, 0xFFFF),
            std::clamp(game.blackRating, 0, 0xFFFF)};
}

// The layout DecodeFacts() reads back: the result in byte 0, then the year, White's rating and
// Black's rating as 16-bit numbers from byte 2. The values are not checked here; FactsOfGame()
// clamps them to what two bytes hold.
void EncodeFacts(const OpeningGameFacts& facts, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(facts.result);
    out[1] = 0;
    PutLittleEndian(out + 2, static_cast<std::uint64_t>(facts.year), 2);
    PutLittleEndian(out + 4, static_cast<std::uint64_t>(facts.whiteRating), 2);
    PutLittleEndian(out + 6, static_cast<std::uint64_t>(facts.blackRating), 2);
}

// The offsets written here are the ones Open() reads, so a change to either needs the other and a
// new kOpeningIndexVersion. The depth is stored as well, so an index made with another
// kExplorerPlies is turned down. The checksum covers only what follows the header, which lets it
// be stored inside the header.
void EncodeOpeningHeader(const OpeningIndexHeader& h, std::uint8_t* out) {
    std::memset(out, 0, kOpeningHeaderSize);
    std::memcpy(out, kMagic, 8);
    PutLittleEndian(out + 8, kOpeningIndexVersion, 4);
    PutLittleEndian(out + 12, kExplorerPlies, 4);
    PutLittleEndian(out + 16, h.source.device, 8);
    PutLittleEndian(out + 24, h.source.inode, 8);
    PutLittleEndian(out + 32, static_cast<std::uint64_t>(h.source.size), 8);
    PutLittleEndian(out + 40, static_cast<std::uint64_t>(h.source.mtimeNs), 8);
    PutLittleEndian(out + 48, static_cast<std::uint64_t>(h.source.ctimeNs), 8);
    PutLittleEndian(out + 56, static_cast<std::uint64_t>(h.gameCount), 8);
    PutLittleEndian(out + 64, static_cast<std::uint64_t>(h.positionCount), 8);
    PutLittleEndian(out + 72, static_cast<std::uint64_t>(h.blockCount), 8);
    PutLittleEndian(out + 80, static_cast<std::uint64_t>(h.moveCount), 8);
    PutLittleEndian(out + 88, h.gamesOffset, 8);
    PutLittleEndian(out + 96, h.blocksOffset, 8);
    PutLittleEndian(out + 104, h.directoryOffset, 8);
    PutLittleEndian(out + 112, h.movesOffset, 8);
    PutLittleEndian(out + 120, h.checksum, 8);
}

void OpeningChecksum::AddWord(std::uint64_t word) {
    hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
    hash_ ^= hash_ >> 29;
}

void OpeningChecksum::Add(const std::uint8_t* bytes, std::size_t size) {
    total_ += size;
    // Completes the word an earlier call left unfinished, so the sum does not depend on how the
    // data is split: after 3 bytes, a call with 13 gives 5 to the pending word and the other 8
    // form the next.
    while (size > 0 && pendingSize_ > 0) {
        pending_[pendingSize_++] = *bytes++;
        --size;
        if (pendingSize_ == 8) {
            AddWord(GetLittleEndian(pending_, 8));
            pendingSize_ = 0;
        }
    }
    for (; size >= 8; size -= 8, bytes += 8) AddWord(GetLittleEndian(bytes, 8));
    for (; size > 0; --size) pending_[pendingSize_++] = *bytes++;
}

std::uint64_t OpeningChecksum::Value() const {
    // Works on a copy, so more bytes can be added after asking. The total length goes in last,
    // since zero padding alone would make data ending in zeros look like shorter data.
    OpeningChecksum copy = *this;
    if (copy.pendingSize_ > 0) {
        std::memset(copy.pending_ + copy.pendingSize_, 0, 8 - copy.pendingSize_);
        copy.AddWord(GetLittleEndian(copy.pending_, 8));
    }
    copy.AddWord(copy.total_);
    return copy.hash_;
}

platform::Status OpeningIndex::Open(const std::string& path, const platform::ByteFile& pgnFile,
                                    const platform::RecordFile& gameIndex) {
    // The old index is let go before anything can fail, so a failed Open() does not leave the
    // previous file in use.
    file_.Close();
    moves_.clear();
    platform::FileStamp source;
    if (!pgnFile.Stamp(source)) return platform::Failure{pgnFile.LastError()};
    if (!file_.Open(path)) return platform::Failure{file_.LastError()};
    auto fail = [&](const std::string& what) -> platform::Status {
        file_.Close();
        return Damaged(path, what);
    };
    std::uint8_t h[kOpeningHeaderSize];
    const std::int64_t size = file_.Size();
    if (size < static_cast<std::int64_t>(kOpeningHeaderSize) ||
        file_.ReadAt(0, h, kOpeningHeaderSize) != static_cast<std::int64_t>(kOpeningHeaderSize))
        return fail("it is too short");
    if (std::memcmp(h, kMagic, 8) != 0) return fail("it is not an explorer index");
    if (GetLittleEndian(h + 8, 4) != kOpeningIndexVersion ||
        GetLittleEndian(h + 12, 4) != static_cast<std::uint32_t>(kExplorerPlies))
        return fail("it was made by another version");
    OpeningIndexHeader r;
    r.source = {GetLittleEndian(h + 16, 8), GetLittleEndian(h + 24, 8),
                static_cast<std::int64_t>(GetLittleEndian(h + 32, 8)),
                static_cast<std::int64_t>(GetLittleEndian(h + 40, 8)),
                static_cast<std::int64_t>(GetLittleEndian(h + 48, 8))};
    // Once the PGN file has changed, the stored game numbers may stand for other games, so the
    // stamps must be equal in full.
    if (!(r.source == source))
        return fail("it was made from another file or an older version of it");
    r.gameCount = static_cast<std::int64_t>(GetLittleEndian(h + 56, 8));
    r.positionCount = static_cast<std::int64_t>(GetLittleEndian(h + 64, 8));
    r.blockCount = static_cast<std::int64_t>(GetLittleEndian(h + 72, 8));
    r.moveCount = static_cast<std::int64_t>(GetLittleEndian(h + 80, 8));
    r.gamesOffset = GetLittleEndian(h + 88, 8);
    r.blocksOffset = GetLittleEndian(h + 96, 8);
    r.directoryOffset = GetLittleEndian(h + 104, 8);
    r.movesOffset = GetLittleEndian(h + 112, 8);
    r.checksum = GetLittleEndian(h + 120, 8);
    const std::uint64_t fileSize = static_cast<std::uint64_t>(size);
    // Dividing the file size instead of multiplying the count keeps a huge count from overflowing;
    // once it holds, the products below are no larger than the file.
    auto within = [&](std::int64_t count, std::uint64_t each) {
        return count >= 0 && static_cast<std::uint64_t>(count) <= fileSize / each;
    };
    // The parts must follow one another without gaps and end exactly at the file's end: 10 games,
    // for example, put the blocks 10 facts records after the header. A block holds at least one
    // position, so there cannot be fewer positions than blocks.
    if (!within(r.gameCount, kOpeningGameFactsSize) ||
        !within(r.blockCount, kOpeningDirectorySize) || !within(r.moveCount, 8) ||
        r.moveCount > 0x10000 || r.positionCount < r.blockCount ||
        r.gamesOffset != kOpeningHeaderSize ||
        r.blocksOffset !=
            r.gamesOffset + static_cast<std::uint64_t>(r.gameCount) * kOpeningGameFactsSize ||
        r.directoryOffset < r.blocksOffset || r.directoryOffset > fileSize ||
        r.movesOffset != r.directoryOffset +
                             static_cast<std::uint64_t>(r.blockCount) * kOpeningDirectorySize ||
        r.movesOffset + static_cast<std::uint64_t>(r.moveCount) * 8 != fileSize)
        return fail("its parts do not fit its size");
    OpeningChecksum sum;
    std::vector<std::uint8_t> chunk(1 << 20);
    for (std::uint64_t at = kOpeningHeaderSize; at < fileSize;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), fileSize - at));
        if (file_.ReadAt(static_cast<std::int64_t>(at), chunk.data(), want) !=
            static_cast<std::int64_t>(want))
            return fail(file_.LastError().empty() ? "it ended early" : file_.LastError());
        sum.Add(chunk.data(), want);
        at += want;
    }
    if (sum.Value() != r.checksum) return fail("its checksum does not match");
    // The move list (at most 512 KiB) is kept for the queries.
    std::vector<std::uint8_t> list(static_cast<std::size_t>(r.moveCount) * 8);
    if (!list.empty() && file_.ReadAt(static_cast<std::int64_t>(r.movesOffset), list.data(),
                                      list.size()) != static_cast<std::int64_t>(list.size()))
        return fail(file_.LastError());
    for (std::size_t i = 0; i < list.size(); i += 8) moves_.push_back(GetLittleEndian(&list[i], 8));
    // Answers need the PGN text later, so the index takes duplicates of its own rather than
    // pointing at the caller's objects.
    if (!pgnFile.Duplicate(pgnFile_)) return fail(pgnFile_.LastError());
    if (!gameIndex.Duplicate(gameIndex_)) return fail(gameIndex_.LastError());
    header_ = r;
    return {};
}

platform::Result<OpeningGameFacts> OpeningIndex::Facts(std::int64_t game) const {
    if (game < 1 || game > header_.gameCount)
        return platform::Failure{"No such game in the explorer index"};
    std::uint8_t b[kOpeningGameFactsSize];
    // Games are numbered from 1: game 3 starts two records past the start of the facts.
    const std::int64_t at = static_cast<std::int64_t>(header_.gamesOffset) +
                            (game - 1) * static_cast<std::int64_t>(kOpeningGameFactsSize);
    if (file_.ReadAt(at, b, sizeof b) != static_cast<std::int64_t>(sizeof b))
        return platform::Failure{"Reading the explorer index failed: " + file_.LastError()};
    return DecodeFacts(b);
}

// Takes the games reaching a position one by one in file order: counts them, and keeps those
// of the page asked for (from the 0-based `first`, at most `most` of them; 0: all).
struct OpeningIndex::GamePage {
    std::int64_t first = 0;
    std::int64_t most = 0;
    void Add(std::int64_t game, ExplorerAnswer& answer) const {
        // Counts each game but keeps just the page: with `first` 50 and `most` 25, the games at
        // places 50 to 74.
        const std::int64_t at = answer.gameCount++;
        if (at >= first && (most <= 0 || at < first + most)) answer.games.push_back(game);
    }
};

// A position of a block whose shortened key matches the one asked for.
struct OpeningIndex::Candidate {
    bool severalGames = false;
    std::int64_t game = 0;        // of a position one game reached
    std::uint64_t dataAt = 0;     // in the file, of a position several games reached
    std::uint64_t dataSize = 0;
};

platform::Result<bool> OpeningIndex::GameReaches(std::int64_t number,
                                                 const position::PositionKey& key,
                                                 OpeningGame& game) const {
    platform::Result<std::vector<std::string>> lines =
        pgn::ReadIndexedGameLines(pgnFile_, gameIndex_, number);
    if (!lines.ok) return platform::Failure{lines.message};
    OpeningGameReader reader;
    // Collects `key` alone, to the same depth as the index, so `game` holds at most one position.
    // The comparison uses the whole key, where the blocks have only a shortened one.
    reader.Read(lines.value, game, kExplorerPlies, &key);
    return std::any_of(game.positions.begin(), game.positions.end(),
                       [&](const GamePosition& p) { return p.key == key; });
}

// Gives false, with `answer` untouched, when the candidate is another position with the same
// shortened key, so that Query() can try the next; true ends the search.
platform::Result<bool> OpeningIndex::Answer(const Candidate& c, const position::PositionKey& key,
                                            const GameFilter& filter, GamePage& page,
                                            ExplorerAnswer& answer) const {
    const std::string& path = file_.Path();
    OpeningGame game;
    if (!c.severalGames) {
        platform::Result<bool> reached = GameReaches(c.game, key, game);
        if (!reached.ok || !reached.value) return reached;
        // Set before the filter is asked: a position can be found and still have no games that
        // pass.
        answer.found = true;
        if (filter && !filter(c.game)) return true;
        page.Add(c.game, answer);
        const GamePosition& p = *std::find_if(game.positions.begin(), game.positions.end(),
                                              [&](const GamePosition& q) { return q.key == key; });
        // The game is counted, and listed if it falls on the page, but no readable move followed,
        // so it gets no line.
        if (p.move == kGameStoppedHere) return true;
        ExplorerMove line = EmptyLine(p.move);
        CountGame(line, FactsOfGame(game), p.whiteToMove);
        answer.moves.push_back(std::move(line));
        return true;
    }

    std::vector<std::uint8_t> data(static_cast<std::size_t>(c.dataSize));
    if (file_.ReadAt(static_cast<std::int64_t>(c.dataAt), data.data(), data.size()) !=
        static_cast<std::int64_t>(data.size()))
        return platform::Failure{"Reading the explorer index " + path +
                                 " failed: " + file_.LastError()};
    // Each move's games are read where they stand in the data, as they are needed.
    struct MoveGames {
        ExplorerMove line;
        bool counted = false;  // the counts were stored
        PackedMove move = 0;
        std::uint64_t count = 0;  // its games
        std::uint64_t left = 0;   // games not yet read
        std::size_t pos = 0;     // of the next game's difference
        std::int64_t game = 0;   // the game read last
    };
    auto nextGame = [&](MoveGames& mg) {
        // Games are stored as differences from the one before, starting from 0: games 5, 9 and 12
        // are kept as 5, 4, 3. A difference of 0 would repeat a game, and one leading past the
        // last game would point outside the facts.
        std::uint64_t delta = 0;
        if (!ReadVarint(data.data(), data.size(), mg.pos, delta) || delta == 0 ||
            delta > static_cast<std::uint64_t>(header_.gameCount - mg.game))
            return false;
        mg.game += static_cast<std::int64_t>(delta);
        --mg.left;
        return true;
    };
    std::vector<MoveGames> moves;
    std::size_t pos = 0;
    std::uint64_t head = 0;
    // The lowest bit is the side to move, the rest the number of moves: 7 means three moves with
    // White to move. A move takes at least one byte, so more moves than bytes means damage.
    if (!ReadVarint(data.data(), data.size(), pos, head) || (head >> 1) > data.size())
        return Damaged(path, "a position's moves cannot be read");
    const bool whiteMoves = (head & 1) != 0;
    for (std::uint64_t m = 0; m < (head >> 1); ++m) {
        std::uint64_t number = 0, count = 0;
        if (!ReadVarint(data.data(), data.size(), pos, number) || number >= moves_.size() ||
            !ReadVarint(data.data(), data.size(), pos, count) || count == 0 || count > data.size())
            return Damaged(path, "a position's moves cannot be read");
        MoveGames mg;
        mg.move = moves_[static_cast<std::size_t>(number)];
        mg.line = EmptyLine(mg.move);
        if (count >= kOpeningStoredCountsFrom) {
            std::uint64_t v[6];
            for (auto& x : v) {
                if (!ReadVarint(data.data(), data.size(), pos, x))
                    return Damaged(path, "a move's counts cannot be read");
            }
            mg.counted = true;
            mg.line.games = static_cast<std::int64_t>(count);
            mg.line.whiteWins = static_cast<std::int64_t>(v[0]);
            mg.line.draws = static_cast<std::int64_t>(v[1]);
            mg.line.blackWins = static_cast<std::int64_t>(v[2]);
            mg.line.ratingCount = static_cast<std::int64_t>(v[3]);
            mg.line.ratingSum = static_cast<std::int64_t>(v[4]);
            mg.line.latestYear = static_cast<int>(v[5]);
        }
        // The first game is read now; the others follow it.
        mg.count = count;
        mg.left = count;
        mg.pos = pos;
        if (!nextGame(mg)) return Damaged(path, "a move's games cannot be read");
        // The byte length of a move's list is not stored, so a copy walks to its end to find where
        // the next move starts; `mg` stays at its first game for the counting and merging below.
        // The walk also checks each difference.
        MoveGames skip = mg;
        while (skip.left > 0) {
            if (!nextGame(skip)) return Damaged(path, "a move's games cannot be read");
        }
        pos = skip.pos;
        moves.push_back(std::move(mg));
    }
    if (moves.empty()) return Damaged(path, "a position has no games");
    // Any of its games tells whether this is the position asked for.
    platform::Result<bool> reached = GameReaches(moves.front().game, key, game);
    if (!reached.ok || !reached.value) return reached;
    answer.found = true;

    FactsWindow facts(file_, header_.gamesOffset, header_.gameCount);
    auto countGame = [&](ExplorerMove& line, std::int64_t g) {
        OpeningGameFacts f;
        if (!facts.Get(g, f)) return false;
        CountGame(line, f, whiteMoves);
        return true;
    };
    auto readFailed = [&] {
        return platform::Failure{"Reading the explorer index " + path +
                                 " failed: " + file_.LastError()};
    };
    // Without a filter, the stored counts stand and a move without them is counted from its
    // own short list; with one, every game is counted as the merge below reaches it.
    for (MoveGames& mg : moves) {
        if (filter || !mg.counted) mg.line = EmptyLine(mg.move);
        if (filter) continue;
        // With a filter, page.Add() counts the games instead. Games that stopped here are part of
        // this total although their line is left out.
        answer.gameCount += static_cast<std::int64_t>(mg.count);
        if (mg.counted) continue;
        // The first game is already read, so each round counts the game at hand before looking for
        // more; the copy keeps `mg` at its start.
        for (MoveGames each = mg;;) {
            if (!countGame(mg.line, each.game)) return readFailed();
            if (each.left == 0) break;
            if (!nextGame(each)) return Damaged(path, "a move's games cannot be read");
        }
    }
    // The moves' games merged into file order give the page of games; without a filter the
    // merge ends with the page.
    auto later = [&](std::size_t a, std::size_t b) { return moves[a].game > moves[b].game; };
    std::vector<std::size_t> heap(moves.size());
    for (std::size_t i = 0; i < heap.size(); ++i) heap[i] = i;
    std::make_heap(heap.begin(), heap.end(), later);
    // Without a filter, `first` 50 and `most` 25 end the merge at 75. With no limit the end lies
    // above the number of games in the index, so the merge stops only when the heap is empty.
    const std::int64_t pageEnd =
        page.most > 0 ? std::max<std::int64_t>(page.first, 0) + page.most : header_.gameCount + 1;
    for (std::int64_t at = 0; !heap.empty() && (filter || at < pageEnd); ++at) {
        // Moves the entry with the lowest game to the back of the heap; it is dropped when its
        // move has no games left, or else pushed in again with its next game.
        std::pop_heap(heap.begin(), heap.end(), later);
        MoveGames& mg = moves[heap.back()];
        const std::int64_t g = mg.game;
        if (!filter) {
            if (at >= page.first) answer.games.push_back(g);
        } else if (filter(g)) {
            page.Add(g, answer);
            if (!countGame(mg.line, g)) return readFailed();
        }
        if (mg.left == 0) {
            heap.pop_back();
        } else {
            if (!nextGame(mg)) return Damaged(path, "a move's games cannot be read");
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
    for (MoveGames& mg : moves) {
        if (mg.move != kGameStoppedHere && mg.line.games > 0)
            answer.moves.push_back(std::move(mg.line));
    }
    return true;
}

platform::Result<ExplorerAnswer> OpeningIndex::Query(const position::PositionKey& key,
                                                     std::int64_t firstGame, std::int64_t maxGames,
                                                     const GameFilter& filter) const {
    const std::string& path = file_.Path();
    auto readFailed = [&] {
        return platform::Failure{"Reading the explorer index " + path +
                                 " failed: " + file_.LastError()};
    };
    // A directory entry is a block's first key and its offset from the start of the blocks part.
    auto readDirectory = [&](std::int64_t i, std::uint64_t& firstKey, std::uint64_t& offset) {
        std::uint8_t b[kOpeningDirectorySize];
        const std::int64_t at = static_cast<std::int64_t>(header_.directoryOffset) +
                                i * static_cast<std::int64_t>(kOpeningDirectorySize);
        if (file_.ReadAt(at, b, sizeof b) != static_cast<std::int64_t>(sizeof b)) return false;
        firstKey = GetLittleEndian(b, 8);
        offset = GetLittleEndian(b + 8, 8);
        return true;
    };
    ExplorerAnswer answer;
    // The last block whose first key is not above the key asked for.
    std::int64_t low = 0, high = header_.blockCount;
    std::uint64_t firstKey = 0, offset = 0;
    // Ends with `low` at the first block whose key is above the one asked for: with first keys 10,
    // 20 and 30 and the key 25, `low` is 2 and the block is 1.
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (!readDirectory(mid, firstKey, offset)) return readFailed();
        if (firstKey <= key.key)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == 0) return answer;
    const std::int64_t block = low - 1;
    // The last block ends where the directory starts; any other ends at the next one's offset.
    std::uint64_t blockEnd = header_.directoryOffset - header_.blocksOffset;
    if (block + 1 < header_.blockCount) {
        std::uint64_t nextKey = 0;
        if (!readDirectory(block + 1, nextKey, blockEnd)) return readFailed();
    }
    // Read again, as the search may have ended on another entry.
    if (!readDirectory(block, firstKey, offset)) return readFailed();
    if (offset >= blockEnd || blockEnd > header_.directoryOffset - header_.blocksOffset)
        return Damaged(path, "a block is out of place");
    const std::uint64_t blockAt = header_.blocksOffset + offset;
    const std::size_t blockSize = static_cast<std::size_t>(blockEnd - offset);

    std::uint8_t headBytes[kLongestBlockHead];
    const std::size_t headRead = std::min(blockSize, sizeof headBytes);
    if (file_.ReadAt(static_cast<std::int64_t>(blockAt), headBytes, headRead) !=
        static_cast<std::int64_t>(headRead))
        return readFailed();
    std::size_t pos = 2;
    std::uint64_t count = 0, streamSize = 0;
    // The head is the number of key bits dropped, the Rice `k`, the number of positions and the
    // size of their bit stream. Shifting a 64-bit key by 64 or more is undefined, hence the limit
    // of 63.
    if (headRead < 2 || !ReadVarint(headBytes, headRead, pos, count) ||
        !ReadVarint(headBytes, headRead, pos, streamSize) || headBytes[0] > 63 ||
        headBytes[1] > 47 || count == 0 || streamSize > blockSize - pos)
        return Damaged(path, "a block's head cannot be read");
    const int drop = headBytes[0];
    const int k = headBytes[1];
    std::vector<std::uint8_t> stream(static_cast<std::size_t>(streamSize));
    if (!stream.empty() &&
        file_.ReadAt(static_cast<std::int64_t>(blockAt + pos), stream.data(), stream.size()) !=
            static_cast<std::int64_t>(stream.size()))
        return readFailed();
    const std::uint64_t dataStart = blockAt + pos + streamSize;
    const std::uint64_t dataEnd = header_.blocksOffset + blockEnd;
    // The width follows from the number of games, and the block does not repeat it: 1000 games
    // give 10 bits.
    const int gameBits = BitsFor(static_cast<std::uint64_t>(header_.gameCount));

    std::vector<Candidate> candidates;
    BitReader bits(stream.data(), stream.size());
    const std::uint64_t wanted = key.key >> drop;
    // The first position has no difference of its own; its key comes from the directory. With 8
    // bits dropped, 0x1234 becomes 0x12.
    std::uint64_t shortened = firstKey >> drop;
    std::uint64_t dataAt = dataStart;
    // The keys ascend, so the walk ends once past the wanted one. It goes on while they are equal,
    // since several positions can share a shortened key.
    for (std::uint64_t i = 0; i < count && shortened <= wanted; ++i) {
        std::uint64_t delta = 0, several = 0, value = 0;
        if ((i > 0 && !bits.GetRice(k, delta)) || !bits.Get(1, several) ||
            !(several ? bits.GetGamma(value) : bits.Get(gameBits, value)))
            return Damaged(path, "a block's positions cannot be read");
        shortened += delta;
        Candidate c;
        c.severalGames = several != 0;
        if (c.severalGames) {
            if (value > dataEnd - dataAt) return Damaged(path, "a position's data is out of place");
            c.dataAt = dataAt;
            c.dataSize = value;
            // Only sizes are stored, so each such position's size must be added, wanted or not,
            // for the next one's data to be found.
            dataAt += value;
        } else {
            if (value >= static_cast<std::uint64_t>(header_.gameCount))
                return Damaged(path, "a position names a game the index does not hold");
            // Stored from 0, so that the highest number fits the width above.
            c.game = static_cast<std::int64_t>(value) + 1;
        }
        if (shortened == wanted) candidates.push_back(c);
    }

    GamePage page{firstGame, maxGames};
    for (const Candidate& c : candidates) {
        platform::Result<bool> answered = Answer(c, key, filter, page, answer);
        if (!answered.ok) return platform::Failure{answered.message};
        if (answered.value) break;
    }
    std::sort(answer.moves.begin(), answer.moves.end(),
              [](const ExplorerMove& a, const ExplorerMove& b) {
                  // Most games first; on a tie the games that ended here follow the moves, and
                  // moves go by SAN, so the order does not depend on how they were stored.
                  if (a.games != b.games) return a.games > b.games;
                  if (a.endedHere != b.endedHere) return b.endedHere;
                  return a.san < b.san;
              });
    return answer;
}

}  // namespace exporting
