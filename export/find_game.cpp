/*
 * Looks for the first game after the shown one that meets the criteria. RunGamesInOrder is given
 * two callables: makeWork, which supplies the testing step that leaves its verdict in a BatchGame,
 * and take, which records each game it receives and ends the run by returning false. What take has
 * recorded then decides whether a message is needed.
 */
#include "export/find_game.h"

#include <memory>

#include "export/game_batch.h"
#include "export/ordered_batch.h"

namespace exporting {

FindResult FindNextGame(const SelectionCriteria& criteria, const platform::ByteFile& pgnFile,
                        const platform::RecordFile& index,
                        std::int64_t shownGame, const FindOptions& options) {
    FindResult result;
    const std::int64_t gameCount = index.RecordCount();
    ProgressPacer pacer(options.progress, options.progressInterval);

    // The workers test against a copy, so nothing the window does meanwhile can reach them.
    auto shared = std::make_shared<const SelectionCriteria>(criteria);
    auto makeWork = [shared]() -> GameWork {
        // Each call of makeWork creates its own tester and result, since Test works in buffers
        // kept there; only the constant criteria are shared.
        auto tester = std::make_shared<GameTester>(*shared);
        auto tested = std::make_shared<TestedGame>();
        return [tester, tested](const pgn::GameIndexRecord&, const std::vector<std::string>& lines,
                                BatchGame& out) {
            tester->Test(lines, *tested);
            out.scoreError = tested->scoreError;
            out.matches = tested->matches;
        };
    };
    auto take = [&](BatchGame& game) {
        result.lastGame = game.number;
        // Noted before the match is looked at, so the found game's own error is counted too.
        if (game.scoreError) NoteScoreError(game.number, result.scoreErrors, result.scoreErrorGames);
        if (game.matches) {
            result.found = game.number;
            return false;
        }
        if (!pacer.KeepGoing({game.number, gameCount, 0})) {
            result.cancelled = true;
            return false;
        }
        return true;
    };
    const platform::Status read =
        RunGamesInOrder(pgnFile, index, shownGame + 1, options.threads, makeWork, take);

    result.scoreErrorSummary = ScoreErrorSummary(result.scoreErrors, result.scoreErrorGames);
    // Both cases where take stops the run end here; past this point the file ended or reading
    // failed.
    if (result.found != 0 || result.cancelled) return result;
    result.message = read ? std::string(kNoMoreGamesMessage) : read.message;
    return result;
}

}  // namespace exporting
