#include "export/find_game.h"

#include "export/game_batch.h"

namespace exporting {

FindResult FindNextGame(const SelectionCriteria& criteria, const platform::ByteFile& pgnFile,
                        const platform::RecordFile& index,
                        std::int64_t shownGame, const FindOptions& options) {
    FindResult result;
    IndexedGameReader games(pgnFile, index, shownGame + 1);
    GameTester tester(criteria);
    TestedGame tested;
    pgn::GameIndexRecord record;
    std::vector<std::string> lines;
    std::string readError;
    ProgressPacer pacer(options.progress, options.progressInterval);

    while (games.Next(record, lines, readError)) {
        result.lastGame = record.GameNumber;
        tester.Test(lines, tested);
        if (tested.scoreError) NoteScoreError(record.GameNumber, result.scoreErrors, result.scoreErrorGames);
        if (tested.matches) {
            result.found = record.GameNumber;
            break;
        }
        if (!pacer.KeepGoing({record.GameNumber, games.GameCount(), 0})) {
            result.cancelled = true;
            break;
        }
    }
    result.scoreErrorSummary = ScoreErrorSummary(result.scoreErrors, result.scoreErrorGames);
    if (result.found != 0 || result.cancelled) return result;
    result.message = readError.empty() ? std::string(kNoMoreGamesMessage) : readError;
    return result;
}

}  // namespace exporting
