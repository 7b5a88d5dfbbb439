/*
 * Reads games of a PGN file to find those that reached a position or meet criteria, and counts the
 * found ones into a moves table. Both passes give RunOpeningBatch a factory for the work done on
 * the worker threads, which leaves its answer in the BatchGame, and a `take` that collects the
 * answers in file order on the calling thread. Their result vectors therefore need no lock.
 * CountScannedGames reads no file, so one scan can be counted again with another filter or page.
 */
#include "export/opening_scan.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "export/game_batch.h"
#include "export/ordered_batch.h"

namespace exporting {

// A scanned game travels from its worker to the gathering thread as the bytes of the struct.
static_assert(std::is_trivially_copyable_v<ScannedGame>);

platform::Status RunOpeningBatch(const platform::ByteFile& pgnFile,
                                 const platform::RecordFile& index,
                                 const OpeningBuildOptions& options,
                                 const GameWorkFactory& makeWork,
                                 const std::function<void(BatchGame&)>& take,
                                 const char* stopped) {
    const std::int64_t gameCount = index.RecordCount();
    ProgressGate gate(options);
    // The game is handed over before progress is reported, so the game at which a run stops has
    // already been taken.
    TakeGame taker = [&](BatchGame& g) {
        take(g);
        return gate.Continue(g.number, gameCount);
    };
    const platform::Status read =
        RunGamesInOrder(pgnFile, index, 1, BatchThreads(options.threads), makeWork, taker);
    // RunGamesInOrder reports success when the taker answers false, so the gate has to be asked;
    // otherwise a partial result would pass for a complete one.
    if (gate.Cancelled()) return platform::Failure{stopped};
    return read;
}

platform::Result<std::vector<ScannedGame>> ScanGamesForPosition(
    const platform::ByteFile& pgnFile, const platform::RecordFile& index,
    const position::PositionKey& key, const OpeningBuildOptions& options) {
    // The factory is called once for each worker, so a reader and its game are reused from game to
    // game but never shared between threads.
    GameWorkFactory makeWork = [key] {
        auto reader = std::make_shared<OpeningGameReader>();
        auto game = std::make_shared<OpeningGame>();
        return GameWork([reader, game, key](const pgn::GameIndexRecord&,
                                            const std::vector<std::string>& lines, BatchGame& out) {
            // Every ply of the game, as the index reads its first ones; only `key` is kept.
            reader->Read(lines, *game, std::numeric_limits<int>::max(), &key);
            // An empty text tells `take` that the game did not reach the position.
            out.text.clear();
            if (game->positions.empty()) return;
            const GamePosition& at = game->positions.front();
            // The number stays 0 here; `take` fills it in from the BatchGame.
            const ScannedGame scanned{0, at.move, at.whiteToMove, game->result,
                                      game->whiteRating, game->blackRating, game->year};
            out.text.assign(reinterpret_cast<const char*>(&scanned), sizeof scanned);
        });
    };
    std::vector<ScannedGame> found;
    auto take = [&found](BatchGame& g) {
        if (g.text.size() != sizeof(ScannedGame)) return;
        ScannedGame scanned;
        // Copied out rather than cast, since a string's bytes are no ScannedGame object and need
        // not be aligned for one.
        std::memcpy(&scanned, g.text.data(), sizeof scanned);
        scanned.number = g.number;
        found.push_back(scanned);
    };
    const platform::Status run =
        RunOpeningBatch(pgnFile, index, options, makeWork, take, kExplorerScanCancelled);
    if (!run.ok) return platform::Failure{run.message};
    return found;
}

ExplorerAnswer CountScannedGames(const std::vector<ScannedGame>& games, std::int64_t firstGame,
                                 std::int64_t maxGames, const GameFilter& filter) {
    ExplorerAnswer answer;
    // Set before the filter applies: a position whose games are all filtered out is still found,
    // with an empty table.
    answer.found = !games.empty();
    std::vector<std::int64_t> numbers;
    for (const ScannedGame& g : games) {
        if (filter && !filter(g.number)) continue;
        numbers.push_back(g.number);
        // A game whose score could not be read on from here reached the position but plays no
        // move of the table.
        if (g.move == kGameStoppedHere) continue;
        // The line of ended games is matched by its flag, as it has no san to pack.
        auto line = std::find_if(answer.moves.begin(), answer.moves.end(), [&](const ExplorerMove& m) {
            return m.endedHere ? g.move == kGameEndedHere : PackMove(m.san) == g.move;
        });
        if (line == answer.moves.end()) {
            ExplorerMove m;
            m.endedHere = g.move == kGameEndedHere;
            if (!m.endedHere) m.san = UnpackMove(g.move);
            answer.moves.push_back(std::move(m));
            // push_back may move the vector's elements, so the iterator is taken afresh.
            line = answer.moves.end() - 1;
        }
        ++line->games;
        if (g.result == GameResult::WhiteWins) ++line->whiteWins;
        if (g.result == GameResult::Draw) ++line->draws;
        if (g.result == GameResult::BlackWins) ++line->blackWins;
        // The rating of the player to move, where 0 means none and stays out of the average: 2400,
        // 0 and 2500 give a count of 2 and a sum of 4900.
        const int rating = std::clamp(g.whiteToMove ? g.whiteRating : g.blackRating, 0, 0xFFFF);
        if (rating > 0) {
            ++line->ratingCount;
            line->ratingSum += rating;
        }
        line->latestYear = std::max(line->latestYear, std::clamp(g.year, 0, 0xFFFF));
    }
    // Most played first; at equal counts the ended games come last and the moves go by san, which
    // makes the order independent of the games' order.
    std::sort(answer.moves.begin(), answer.moves.end(),
              [](const ExplorerMove& a, const ExplorerMove& b) {
                  if (a.games != b.games) return a.games > b.games;
                  if (a.endedHere != b.endedHere) return b.endedHere;
                  return a.san < b.san;
              });
    answer.gameCount = static_cast<std::int64_t>(numbers.size());
    // With 50 games, firstGame 40 and maxGames 25 give entries 40 to 49; a start past the end
    // gives an empty page. gameCount stays 50 either way.
    const std::int64_t from = std::clamp<std::int64_t>(firstGame, 0, answer.gameCount);
    const std::int64_t to =
        maxGames > 0 ? std::min(answer.gameCount, from + maxGames) : answer.gameCount;
    answer.games.assign(numbers.begin() + from, numbers.begin() + to);
    return answer;
}

platform::Result<std::vector<bool>> MatchGamesToCriteria(const platform::ByteFile& pgnFile,
                                                         const platform::RecordFile& index,
                                                         const SelectionCriteria& criteria,
                                                         const OpeningBuildOptions& options) {
    // `criteria` can be held by reference because the batch joins its workers before it returns.
    GameWorkFactory makeWork = [&criteria] {
        auto tester = std::make_shared<GameTester>(criteria);
        auto tested = std::make_shared<TestedGame>();
        return GameWork([tester, tested](const pgn::GameIndexRecord&,
                                         const std::vector<std::string>& lines, BatchGame& out) {
            tester->Test(lines, *tested);
            out.matches = tested->matches;
        });
    };
    // Games start as not matching. vector<bool> packs its entries into shared words, so workers
    // must not write here themselves; `take` does it on one thread.
    std::vector<bool> matches(static_cast<std::size_t>(std::max<std::int64_t>(index.RecordCount(), 0)));
    auto take = [&matches](BatchGame& g) {
        if (g.number >= 1 && g.number <= static_cast<std::int64_t>(matches.size()))
            matches[static_cast<std::size_t>(g.number - 1)] = g.matches;
    };
    const platform::Status run =
        RunOpeningBatch(pgnFile, index, options, makeWork, take, kExplorerFilterCancelled);
    if (!run.ok) return platform::Failure{run.message};
    return matches;
}

}  // namespace exporting
