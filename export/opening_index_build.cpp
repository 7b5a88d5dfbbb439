#include "export/opening_index_build.h"

#include <algorithm>
#include <cstring>

#include "export/game_batch.h"
#include "export/ordered_batch.h"

namespace exporting {
namespace {

constexpr std::size_t kFactsBytes = 7;
constexpr std::size_t kPositionBytes = 21;

void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
}
std::uint64_t Get(const char* in, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}
void PutAt(std::uint8_t* out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A worker hands its game to the gathering thread as bytes: the facts, then each position.
void EncodeGame(const OpeningGame& g, std::string& out) {
    out.clear();
    Put(out, static_cast<std::uint64_t>(g.result), 1);
    Put(out, static_cast<std::uint64_t>(g.year), 2);
    Put(out, static_cast<std::uint64_t>(g.whiteRating), 2);
    Put(out, static_cast<std::uint64_t>(g.blackRating), 2);
    for (const GamePosition& p : g.positions) {
        Put(out, p.key.key, 8);
        Put(out, p.key.check, 4);
        Put(out, p.whiteToMove ? 1 : 0, 1);
        Put(out, p.move, 8);
    }
}

void DecodeGame(const std::string& in, OpeningGame& g) {
    g.positions.clear();
    if (in.size() < kFactsBytes) return;
    const char* b = in.data();
    g.result = static_cast<GameResult>(Get(b, 1) & 3);
    g.year = static_cast<int>(Get(b + 1, 2));
    g.whiteRating = static_cast<int>(Get(b + 3, 2));
    g.blackRating = static_cast<int>(Get(b + 5, 2));
    for (std::size_t at = kFactsBytes; at + kPositionBytes <= in.size(); at += kPositionBytes) {
        GamePosition p;
        p.key.key = Get(b + at, 8);
        p.key.check = static_cast<std::uint32_t>(Get(b + at + 8, 4));
        p.whiteToMove = Get(b + at + 12, 1) != 0;
        p.move = Get(b + at + 13, 8);
        g.positions.push_back(p);
    }
}

}  // namespace

void OpeningIndexBuilder::AddGame(std::int64_t number, const OpeningGame& game) {
    OpeningGameFacts facts{game.result, std::clamp(game.year, 0, 0xFFFF),
                           std::clamp(game.whiteRating, 0, 0xFFFF),
                           std::clamp(game.blackRating, 0, 0xFFFF)};
    if (static_cast<std::int64_t>(facts_.size()) < number)
        facts_.resize(static_cast<std::size_t>(number));
    facts_[static_cast<std::size_t>(number - 1)] = facts;
    for (const GamePosition& p : game.positions) {
        auto [it, added] =
            slots_.try_emplace(p.key.key, static_cast<std::uint32_t>(positions_.size()));
        if (added) {
            positions_.push_back(
                {p.key.key, p.key.check, p.whiteToMove ? kPositionWhiteToMove : 0u, {}});
        }
        PositionCounts& pc = positions_[it->second];
        if (pc.check != p.key.check) pc.flags |= kPositionCollided;
        auto m = std::find_if(pc.moves.begin(), pc.moves.end(),
                              [&](const MoveCounts& c) { return c.move == p.move; });
        if (m == pc.moves.end()) {
            pc.moves.push_back({});
            m = pc.moves.end() - 1;
            m->move = p.move;
        }
        ++m->games;
        if (facts.result == GameResult::WhiteWins) ++m->whiteWins;
        if (facts.result == GameResult::Draw) ++m->draws;
        if (facts.result == GameResult::BlackWins) ++m->blackWins;
        const int rating = p.whiteToMove ? facts.whiteRating : facts.blackRating;
        if (rating > 0) {
            ++m->ratingCount;
            m->ratingSum += static_cast<std::uint64_t>(rating);
        }
        m->latestYear = std::max(m->latestYear, facts.year);
        AppendVarint(m->gameDeltas, static_cast<std::uint64_t>(number - m->lastGame));
        m->lastGame = number;
    }
}

std::string OpeningIndexBuilder::Encode(const platform::FileStamp& source) const {
    std::vector<std::uint32_t> order(positions_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return positions_[a].key < positions_[b].key;
    });

    OpeningIndexHeader h;
    h.source = source;
    h.gameCount = static_cast<std::int64_t>(facts_.size());
    h.positionCount = static_cast<std::int64_t>(positions_.size());
    h.gamesOffset = kOpeningHeaderSize;
    h.tableOffset = h.gamesOffset + facts_.size() * kOpeningGameFactsSize;
    h.dataOffset = h.tableOffset + positions_.size() * kOpeningPositionSize;

    std::string data;
    std::vector<std::uint64_t> dataOffsets(positions_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PositionCounts& pc = positions_[order[i]];
        dataOffsets[i] = data.size();
        AppendVarint(data, pc.moves.size());
        for (const MoveCounts& m : pc.moves) {
            Put(data, m.move, 8);
            for (std::uint64_t v : {m.games, m.whiteWins, m.draws, m.blackWins, m.ratingCount,
                                    m.ratingSum, static_cast<std::uint64_t>(m.latestYear), m.games})
                AppendVarint(data, v);
            data += m.gameDeltas;
        }
    }
    h.dataSize = data.size();

    std::string file(h.dataOffset, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
    for (std::size_t g = 0; g < facts_.size(); ++g) {
        std::uint8_t* f = bytes + h.gamesOffset + g * kOpeningGameFactsSize;
        f[0] = static_cast<std::uint8_t>(facts_[g].result);
        PutAt(f + 2, static_cast<std::uint64_t>(facts_[g].year), 2);
        PutAt(f + 4, static_cast<std::uint64_t>(facts_[g].whiteRating), 2);
        PutAt(f + 6, static_cast<std::uint64_t>(facts_[g].blackRating), 2);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PositionCounts& pc = positions_[order[i]];
        std::uint8_t* e = bytes + h.tableOffset + i * kOpeningPositionSize;
        PutAt(e, pc.key, 8);
        PutAt(e + 8, pc.check, 4);
        PutAt(e + 12, pc.flags, 4);
        PutAt(e + 16, dataOffsets[i], 8);
    }
    file += data;
    bytes = reinterpret_cast<std::uint8_t*>(file.data());
    OpeningChecksum sum;
    sum.Add(bytes + kOpeningHeaderSize, file.size() - kOpeningHeaderSize);
    h.checksum = sum.Value();
    EncodeOpeningHeader(h, bytes);
    return file;
}

platform::Result<std::string> BuildOpeningIndexBytes(const platform::ByteFile& pgnFile,
                                                     const platform::RecordFile& index,
                                                     const platform::FileStamp& source,
                                                     const OpeningBuildOptions& options) {
    const std::int64_t gameCount = index.RecordCount();
    GameWorkFactory makeWork = [] {
        auto reader = std::make_shared<OpeningGameReader>();
        auto game = std::make_shared<OpeningGame>();
        return GameWork([reader, game](const pgn::GameIndexRecord&,
                                       const std::vector<std::string>& lines, BatchGame& out) {
            reader->Read(lines, *game);
            // The game's positions travel as bytes in the slot's text.
            EncodeGame(*game, out.text);
        });
    };
    OpeningIndexBuilder builder;
    OpeningGame game;
    bool cancelled = false;
    auto lastReport = std::chrono::steady_clock::now();
    TakeGame take = [&](BatchGame& g) {
        DecodeGame(g.text, game);
        builder.AddGame(g.number, game);
        if (options.progress) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastReport >= options.progressInterval) {
                lastReport = now;
                if (!options.progress({g.number, gameCount})) {
                    cancelled = true;
                    return false;
                }
            }
        }
        return true;
    };
    std::string readError =
        RunGamesInOrder(pgnFile, index, 1, BatchThreads(options.threads), makeWork, take);
    if (cancelled) return platform::Failure{kExplorerBuildCancelled};
    if (!readError.empty()) return platform::Failure{readError};
    return builder.Encode(source);
}

}  // namespace exporting
