// annotrix-tool explore FILE [FEN]: the opening explorer's table for a position (the standard
// start without FEN) over the games of FILE: a header line, then one line per move played from
// the position, most games first:
//   SAN<TAB>games<TAB>white wins<TAB>draws<TAB>black wins<TAB>average rating<TAB>latest year
// The average is of the rating of the player who made the move, rounded; "-" where no game
// gives a rating or a year. The index is taken from the cache directory, or built there first.
// Where the index may miss the position (it is not there, or its move number lies past the
// index's depth), the file's games are read for it instead, so deep positions count whole.
#include <cstdio>
#include <string>
#include <vector>

#include "core/file_locations.h"
#include "core/opening_explorer.h"
#include "export/opening_cache.h"
#include "export/opening_scan.h"
#include "pgn/fen.h"
#include "position/position_key.h"
#include "tool/commands.h"
#include "tool/indexed_pgn.h"
#include "tool/tool_output.h"

int RunExploreCommand(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        std::fputs("usage: annotrix-tool explore FILE [FEN]\n", stderr);
        return 2;
    }
    position::PositionRecord shown;
    position::WriteInitialPosition(shown);
    if (args.size() == 2) {
        pgn::FenReadResult fen = pgn::ReadStartFen(args[1]);
        if (!fen.ok) {
            std::fprintf(stderr, "annotrix-tool: '%s' is not a usable FEN: %s\n", args[1].c_str(),
                         fen.reason.empty() ? fen.message.c_str() : fen.reason.c_str());
            return 2;
        }
        shown = fen.position;
    }
    IndexedPgn file;
    if (!IndexPgnForTool(args[0], file)) return 1;
    std::string cacheDirectory = core::FindCacheDirectory();
    if (cacheDirectory.empty()) cacheDirectory = file.tempDir.Path();
    exporting::OpeningIndex index;
    auto opened = exporting::OpenOpeningIndex(cacheDirectory, file.tempDir.FilePath("explorer.idx"),
                                              file.pgnFile, file.index, index);
    if (!opened.ok) {
        std::fprintf(stderr, "annotrix-tool: %s\n", opened.message.c_str());
        return 1;
    }
    if (!opened.value.whyRebuilt.empty())
        std::fprintf(stderr, "annotrix-tool: %s; it was built again\n",
                     opened.value.whyRebuilt.c_str());
    const position::PositionKey key = position::KeyOfPosition(shown);
    auto answer = index.Query(key, 0, 1);
    if (!answer.ok) {
        std::fprintf(stderr, "annotrix-tool: %s\n", answer.message.c_str());
        return 1;
    }
    if (core::OpeningExplorer::MayLiePastIndex(shown, answer.value)) {
        auto scanned = exporting::ScanGamesForPosition(file.pgnFile, file.index, key);
        if (!scanned.ok) {
            std::fprintf(stderr, "annotrix-tool: %s\n", scanned.message.c_str());
            return 1;
        }
        answer.value = exporting::CountScannedGames(scanned.value, 0, 1);
    }
    Output out;
    std::string& text = out.Text();
    text += "move\tgames\twhite\tdraws\tblack\trating\tyear\n";
    for (const exporting::ExplorerMove& m : answer.value.moves) {
        if (m.endedHere) continue;
        text += m.san;
        for (std::int64_t n : {m.games, m.whiteWins, m.draws, m.blackWins})
            text += '\t' + std::to_string(n);
        text += '\t';
        text += m.ratingCount > 0
                    ? std::to_string((m.ratingSum + m.ratingCount / 2) / m.ratingCount)
                    : "-";
        text += '\t';
        text += m.latestYear > 0 ? std::to_string(m.latestYear) : "-";
        text += '\n';
    }
    if (!out.Flush() || std::fflush(stdout) != 0) {
        std::perror("annotrix-tool: writing the table");
        return 1;
    }
    return 0;
}
