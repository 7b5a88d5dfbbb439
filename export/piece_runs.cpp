/*
 * Cuts the games of an index into runs that stay within one piece, in three passes that feed one
 * another: binary searches find where each piece's games begin, a forward loop slices each piece
 * into runs, and a backward loop fills in the text spans while checking the positions. A failed
 * read or a position out of order fails the whole call, so no partial list is returned.
 */
#include "export/piece_runs.h"

#include <algorithm>

#include "pgn/game_index.h"

namespace exporting {

namespace {

// The 0-based text position where game `number` starts.
platform::Result<std::int64_t> StartOf(const platform::RecordFile& index, std::int64_t number) {
    const platform::Result<pgn::GameIndexRecord> record = pgn::ReadGameIndexRecord(index, number);
    if (!record) return platform::Failure{record.message};
    // FirstByte counts from 1, so a record holding 1 gives position 0; zero or less is clamped to
    // 0 too.
    return std::max<std::int64_t>(record.value.FirstByte, 1) - 1;
}

}  // namespace

platform::Result<std::vector<RunSpan>> RunsFollowingPieces(const platform::RecordFile& index,
                                                          std::int64_t firstGame,
                                                          std::int64_t gamesPerRun,
                                                          const std::vector<std::int64_t>& points,
                                                          std::int64_t textSize) {
    const std::int64_t gameCount = index.RecordCount();
    firstGame = std::max<std::int64_t>(firstGame, 1);
    gamesPerRun = std::max<std::int64_t>(gamesPerRun, 1);
    std::vector<RunSpan> runs;
    if (firstGame > gameCount || points.empty()) return runs;

    // pieceFirst[k]: the first game from firstGame on that starts at or after point k.
    std::vector<std::int64_t> pieceFirst(points.size() + 1, gameCount + 1);
    pieceFirst[0] = firstGame;
    // Each search can start at the previous piece's result because the points ascend. With games
    // starting at 0, 400, 1500 and 2600 and points 0, 1000 and 2000, a batch from game 1 gets 1,
    // 3, 4 and the end mark 5.
    for (std::size_t k = 1; k < points.size(); ++k) {
        std::int64_t low = pieceFirst[k - 1], high = gameCount + 1;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            const platform::Result<std::int64_t> start = StartOf(index, middle);
            if (!start) return platform::Failure{start.message};
            if (start.value >= points[k])
                high = middle;
            else
                low = middle + 1;
        }
        pieceFirst[k] = low;
    }

    for (std::size_t k = 0; k < points.size(); ++k) {
        // A piece in which no game starts has equal bounds and yields no run. Seven games at three
        // per run give 1-3, 4-6 and 7.
        for (std::int64_t g = pieceFirst[k]; g < pieceFirst[k + 1]; g += gamesPerRun) {
            RunSpan& run = runs.emplace_back();
            run.first = g;
            run.last = std::min(g + gamesPerRun, pieceFirst[k + 1]) - 1;
            run.piece = k;
        }
    }
    // Each run's text reaches to where the next one's starts; the last one's to the text's end.
    std::int64_t next = textSize;
    for (std::size_t i = runs.size(); i-- > 0;) {
        RunSpan& run = runs[i];
        const platform::Result<std::int64_t> start = StartOf(index, run.first);
        if (!start) return platform::Failure{start.message};
        // The searches above rely on ascending positions; a run that starts outside its own piece
        // shows that they do not ascend.
        if (start.value > next || next > textSize || start.value < points[run.piece] ||
            (run.piece + 1 < points.size() && start.value >= points[run.piece + 1]))
            return platform::Failure{index.Path() + ": the games' positions do not ascend"};
        run.textBegin = start.value;
        run.textEnd = next;
        next = start.value;
    }
    return runs;
}

}  // namespace exporting
