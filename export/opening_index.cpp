#include "export/opening_index.h"

#include <algorithm>
#include <cstring>

namespace exporting {
namespace {

constexpr char kMagic[8] = {'A', 'N', 'X', 'O', 'P', 'E', 'N', '1'};

void Put64(std::uint8_t* out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint64_t Get64(const std::uint8_t* in) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return v;
}
std::uint32_t Get32(const std::uint8_t* in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return v;
}
int Get16(const std::uint8_t* in) {
    return in[0] | (in[1] << 8);
}

platform::Failure Damaged(const std::string& path, const std::string& what) {
    return platform::Failure{"The explorer index " + path + " cannot be used: " + what};
}

struct TableEntry {
    std::uint64_t key = 0;
    std::uint32_t check = 0;
    std::uint32_t flags = 0;
    std::uint64_t dataOffset = 0;
};

OpeningGameFacts DecodeFacts(const std::uint8_t* in) {
    OpeningGameFacts f;
    f.result = static_cast<GameResult>(in[0] & 3);
    f.year = Get16(in + 2);
    f.whiteRating = Get16(in + 4);
    f.blackRating = Get16(in + 6);
    return f;
}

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

}  // namespace

void AppendVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

bool ReadVarint(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos >= size) return false;
        const std::uint8_t byte = data[pos++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

void EncodeOpeningHeader(const OpeningIndexHeader& h, std::uint8_t* out) {
    std::memset(out, 0, kOpeningHeaderSize);
    std::memcpy(out, kMagic, 8);
    Put32(out + 8, kOpeningIndexVersion);
    Put32(out + 12, kExplorerPlies);
    Put64(out + 16, h.source.device);
    Put64(out + 24, h.source.inode);
    Put64(out + 32, static_cast<std::uint64_t>(h.source.size));
    Put64(out + 40, static_cast<std::uint64_t>(h.source.mtimeNs));
    Put64(out + 48, static_cast<std::uint64_t>(h.source.ctimeNs));
    Put64(out + 56, static_cast<std::uint64_t>(h.gameCount));
    Put64(out + 64, static_cast<std::uint64_t>(h.positionCount));
    Put64(out + 72, h.gamesOffset);
    Put64(out + 80, h.tableOffset);
    Put64(out + 88, h.dataOffset);
    Put64(out + 96, h.dataSize);
    Put64(out + 104, h.checksum);
}

void OpeningChecksum::AddWord(std::uint64_t word) {
    hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
    hash_ ^= hash_ >> 29;
}

void OpeningChecksum::Add(const std::uint8_t* bytes, std::size_t size) {
    total_ += size;
    while (size > 0 && pendingSize_ > 0) {
        pending_[pendingSize_++] = *bytes++;
        --size;
        if (pendingSize_ == 8) {
            AddWord(Get64(pending_));
            pendingSize_ = 0;
        }
    }
    for (; size >= 8; size -= 8, bytes += 8) AddWord(Get64(bytes));
    for (; size > 0; --size) pending_[pendingSize_++] = *bytes++;
}

std::uint64_t OpeningChecksum::Value() const {
    OpeningChecksum copy = *this;
    if (copy.pendingSize_ > 0) {
        std::memset(copy.pending_ + copy.pendingSize_, 0, 8 - copy.pendingSize_);
        copy.AddWord(Get64(copy.pending_));
    }
    copy.AddWord(copy.total_);
    return copy.hash_;
}

platform::Status OpeningIndex::Open(const std::string& path, const platform::FileStamp& source) {
    file_.Close();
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
    if (Get32(h + 8) != kOpeningIndexVersion ||
        Get32(h + 12) != static_cast<std::uint32_t>(kExplorerPlies))
        return fail("it was made by another version");
    OpeningIndexHeader r;
    r.source = {Get64(h + 16), Get64(h + 24), static_cast<std::int64_t>(Get64(h + 32)),
                static_cast<std::int64_t>(Get64(h + 40)), static_cast<std::int64_t>(Get64(h + 48))};
    if (!(r.source == source))
        return fail("it was made from another file or an older version of it");
    r.gameCount = static_cast<std::int64_t>(Get64(h + 56));
    r.positionCount = static_cast<std::int64_t>(Get64(h + 64));
    r.gamesOffset = Get64(h + 72);
    r.tableOffset = Get64(h + 80);
    r.dataOffset = Get64(h + 88);
    r.dataSize = Get64(h + 96);
    r.checksum = Get64(h + 104);
    const std::uint64_t fileSize = static_cast<std::uint64_t>(size);
    const std::uint64_t limit = fileSize / kOpeningGameFactsSize + 1;
    if (r.gameCount < 0 || r.positionCount < 0 || static_cast<std::uint64_t>(r.gameCount) > limit ||
        static_cast<std::uint64_t>(r.positionCount) > limit ||
        r.gamesOffset != kOpeningHeaderSize ||
        r.tableOffset !=
            r.gamesOffset + static_cast<std::uint64_t>(r.gameCount) * kOpeningGameFactsSize ||
        r.dataOffset !=
            r.tableOffset + static_cast<std::uint64_t>(r.positionCount) * kOpeningPositionSize ||
        r.dataSize > fileSize || r.dataOffset + r.dataSize != fileSize)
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
    header_ = r;
    return {};
}

platform::Result<OpeningGameFacts> OpeningIndex::Facts(std::int64_t game) const {
    if (game < 1 || game > header_.gameCount)
        return platform::Failure{"No such game in the explorer index"};
    std::uint8_t b[kOpeningGameFactsSize];
    const std::int64_t at = static_cast<std::int64_t>(header_.gamesOffset) + (game - 1) * 8;
    if (file_.ReadAt(at, b, sizeof b) != static_cast<std::int64_t>(sizeof b))
        return platform::Failure{"Reading the explorer index failed: " + file_.LastError()};
    return DecodeFacts(b);
}

platform::Result<ExplorerAnswer> OpeningIndex::Query(const position::PositionKey& key,
                                                     std::int64_t firstGame, std::int64_t maxGames,
                                                     const GameFilter& filter) const {
    const std::string& path = file_.Path();
    auto readEntry = [&](std::int64_t i, TableEntry& e) {
        std::uint8_t b[kOpeningPositionSize];
        const std::int64_t at = static_cast<std::int64_t>(header_.tableOffset) + i * 24;
        if (file_.ReadAt(at, b, sizeof b) != static_cast<std::int64_t>(sizeof b)) return false;
        e = {Get64(b), Get32(b + 8), Get32(b + 12), Get64(b + 16)};
        return true;
    };
    const platform::Failure readFailed{"Reading the explorer index " + path +
                                       " failed: " + file_.LastError()};
    ExplorerAnswer answer;
    std::int64_t low = 0, high = header_.positionCount;
    TableEntry entry;
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (!readEntry(mid, entry)) return readFailed;
        if (entry.key < key.key)
            low = mid + 1;
        else
            high = mid;
    }
    if (low >= header_.positionCount) return answer;
    if (!readEntry(low, entry)) return readFailed;
    if (entry.key != key.key) return answer;
    answer.collided = (entry.flags & kPositionCollided) != 0;
    // A check word that differs is another position under the same key: not this one.
    if (!answer.collided && entry.check != key.check) return answer;
    std::uint64_t end = header_.dataSize;
    if (low + 1 < header_.positionCount) {
        TableEntry next;
        if (!readEntry(low + 1, next)) return readFailed;
        end = next.dataOffset;
    }
    if (entry.dataOffset > end || end > header_.dataSize)
        return Damaged(path, "a position's data is out of place");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(end - entry.dataOffset));
    if (!data.empty() &&
        file_.ReadAt(static_cast<std::int64_t>(header_.dataOffset + entry.dataOffset), data.data(),
                     data.size()) != static_cast<std::int64_t>(data.size()))
        return readFailed;
    answer.found = true;
    const bool whiteMoves = (entry.flags & kPositionWhiteToMove) != 0;

    std::vector<std::uint8_t> facts;
    if (filter) {
        facts.resize(static_cast<std::size_t>(header_.gameCount) * kOpeningGameFactsSize);
        if (!facts.empty() &&
            file_.ReadAt(static_cast<std::int64_t>(header_.gamesOffset), facts.data(),
                         facts.size()) != static_cast<std::int64_t>(facts.size()))
            return readFailed;
    }
    std::size_t pos = 0;
    std::uint64_t moveCount = 0;
    if (!ReadVarint(data.data(), data.size(), pos, moveCount) || moveCount > data.size())
        return Damaged(path, "a position's moves cannot be read");
    std::vector<std::int64_t> games;
    for (std::uint64_t m = 0; m < moveCount; ++m) {
        if (pos + 8 > data.size()) return Damaged(path, "a position's moves cannot be read");
        const PackedMove move = Get64(data.data() + pos);
        pos += 8;
        std::uint64_t v[8];
        for (auto& x : v) {
            if (!ReadVarint(data.data(), data.size(), pos, x))
                return Damaged(path, "a move's counts cannot be read");
        }
        ExplorerMove line;
        line.endedHere = move == kGameEndedHere;
        line.san = line.endedHere || move == kGameStoppedHere ? std::string() : UnpackMove(move);
        line.games = static_cast<std::int64_t>(v[0]);
        line.whiteWins = static_cast<std::int64_t>(v[1]);
        line.draws = static_cast<std::int64_t>(v[2]);
        line.blackWins = static_cast<std::int64_t>(v[3]);
        line.ratingCount = static_cast<std::int64_t>(v[4]);
        line.ratingSum = static_cast<std::int64_t>(v[5]);
        line.latestYear = static_cast<int>(v[6]);
        if (v[7] != v[0] || v[0] > data.size())
            return Damaged(path, "a move's games do not match its counts");
        ExplorerMove kept;
        kept.san = line.san;
        kept.endedHere = line.endedHere;
        std::int64_t game = 0;
        for (std::uint64_t g = 0; g < v[7]; ++g) {
            std::uint64_t delta = 0;
            if (!ReadVarint(data.data(), data.size(), pos, delta) || delta == 0 ||
                delta > static_cast<std::uint64_t>(header_.gameCount - game))
                return Damaged(path, "a move's games cannot be read");
            game += static_cast<std::int64_t>(delta);
            if (filter) {
                if (!filter(game)) continue;
                CountGame(kept, DecodeFacts(facts.data() + (game - 1) * kOpeningGameFactsSize),
                          whiteMoves);
            }
            games.push_back(game);
        }
        if (filter) line = kept;
        if (move != kGameStoppedHere && line.games > 0) answer.moves.push_back(std::move(line));
    }
    std::sort(answer.moves.begin(), answer.moves.end(),
              [](const ExplorerMove& a, const ExplorerMove& b) {
                  if (a.games != b.games) return a.games > b.games;
                  if (a.endedHere != b.endedHere) return b.endedHere;
                  return a.san < b.san;
              });
    std::sort(games.begin(), games.end());
    answer.gameCount = static_cast<std::int64_t>(games.size());
    const std::int64_t from = std::clamp<std::int64_t>(firstGame, 0, answer.gameCount);
    std::int64_t to = maxGames > 0 ? std::min(answer.gameCount, from + maxGames) : answer.gameCount;
    answer.games.assign(games.begin() + from, games.begin() + to);
    return answer;
}

}  // namespace exporting
