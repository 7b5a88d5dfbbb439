// annotrix-tool revise FILE GAME [--anyway]: writes game GAME of FILE back into the file
// unchanged, as File > Revise PGN File does for a game the user loaded and did not edit (the
// file then keeps every byte it had): the
// game is loaded as the program loads it, its score is replayed first, and the program's own
// revision replaces it (the other games are kept byte for byte), after which the file is
// indexed again.
// A score that does not replay is reported on standard error and nothing is written, unless
// --anyway is given (the answer Yes to the program's question).
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/discard_position_store.h"
#include "pgn/file_revision.h"
#include "pgn/game_loader.h"
#include "platform/quit_signals.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "annotrix-tool: %s\n", Escaped(message).c_str());
    return 1;
}

}  // namespace

int RunReviseCommand(const std::vector<std::string>& args) {
    const bool anyway = args.size() == 3 && args[2] == "--anyway";
    std::int64_t gameNumber = 0;
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !anyway)) {
        std::fputs("usage: annotrix-tool revise FILE GAME [--anyway]\n", stderr);
        return 2;
    }
    if (!ParseGameNumber(args[1], gameNumber)) {
        std::fprintf(stderr, "annotrix-tool: '%s' is not a game number\n", args[1].c_str());
        return 2;
    }
    const std::string& path = args[0];
    IndexedPgn file;
    if (!IndexPgnForTool(path, file)) return 1;
    const pgn::IndexResult& indexed = file.indexed;
    if (gameNumber > indexed.gameCount) {
        std::fprintf(stderr, "annotrix-tool: %s holds %lld games, not %lld\n", path.c_str(),
                     static_cast<long long>(indexed.gameCount), static_cast<long long>(gameNumber));
        return 2;
    }

    position::PositionBuffers buffers;
    pgn::DiscardPositionStore store;
    const pgn::LoadedGame game =
        pgn::LoadGame(file.pgnFile, file.index, gameNumber, buffers, store);
    if (!game.ok) return Fail(game.messages.empty() ? "game " + args[1] + " cannot be read" : game.messages[0]);

    const std::vector<std::string> scoreErrors = pgn::ScoreErrors(game.header, game.model.Movetext());
    if (!scoreErrors.empty()) {
        std::string line = "game " + args[1] + ": ";
        for (std::size_t i = 0; i < scoreErrors.size(); ++i) {
            if (i > 0) line += " / ";
            AppendEscaped(line, scoreErrors[i]);
        }
        if (!anyway) line += "; nothing written (--anyway writes it all the same)";
        std::fprintf(stderr, "annotrix-tool: %s\n", line.c_str());
        if (!anyway) return 1;
    }

    pgn::RevisionRequest request =
        pgn::RevisionRequestFor(path, file.pgnFile, file.index, indexed, gameNumber);
    request.game = game.model;
    // Not stopped by a signal: the revision is finished, or undone when it fails.
    if (platform::QuitSignalCaught() != 0) return 1;
    const pgn::RevisionResult result = pgn::RevisePgnFile(request);
    if (!result.ok) return Fail(result.message);
    if (!result.warning.empty()) std::fprintf(stderr, "annotrix-tool: %s\n", Escaped(result.warning).c_str());
    if (platform::QuitSignalCaught() != 0) return 0;

    // As the program does: the new file is indexed again, which also shows it still reads.
    file.pgnFile.Close();
    file.index.Close();
    const pgn::IndexResult again = pgn::IndexPgnFile(path, file.pgnFile,
                                                     file.tempDir.FilePath("ch-pgn-new.tmp"), file.index);
    if (!again.ok) return Fail(again.message);
    return 0;
}
