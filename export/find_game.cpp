#include "export/find_game.h"

#include "export/game_batch.h"

namespace exporting {

FindResult FindNextGame(const SelectionCriteria& criteria, const platform::ByteFile& pgnFile,
                        pgn::PgnLineEnding fileEnding, const platform::RecordFile& index,
                        std::int64_t shownGame, const FindOptions& options) {
    using Clock = std::chrono::steady_clock;
    FindResult result;
    IndexedGameReader games(pgnFile, fileEnding, index, shownGame + 1);
    GameTester tester(criteria);
    TestedGame tested;
    pgn::GameIndexRecord record;
    std::vector<std::string> lines;
    std::string readError;
    Clock::time_point lastReport = Clock::now();

    while (games.Next(record, lines, readError)) {
        result.lastGame = record.GameNumber;
        tester.Test(lines, tested);
        if (tested.scoreError) {
            if (result.scoreErrorGames.size() < kErrorGamesNamed) {
                result.scoreErrorGames.push_back(record.GameNumber);
            }
            ++result.scoreErrors;
        }
        if (tested.matches) {
            result.found = record.GameNumber;
            break;
        }
        if (options.progress) {
            Clock::time_point now = Clock::now();
            if (options.progressInterval.count() <= 0 || now - lastReport >= options.progressInterval) {
                lastReport = now;
                if (!options.progress({record.GameNumber, games.GameCount(), 0})) {
                    result.cancelled = true;
                    break;
                }
            }
        }
    }
    result.scoreErrorSummary = ScoreErrorSummary(result.scoreErrors, result.scoreErrorGames);
    if (result.found != 0 || result.cancelled) return result;
    result.message = readError.empty() ? std::string(kNoMoreGamesMessage) : readError;
    return result;
}

}  // namespace exporting
