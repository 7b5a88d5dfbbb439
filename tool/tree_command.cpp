// annotrix-tool tree FILE [GAME]: loads each game (or only GAME) as the program does and
// prints the tree of its moves, the variations included, one line per move:
//   game<TAB>move<TAB>parent<TAB>depth<TAB>SAN<TAB>FEN
// where move numbers the moves of the game from 0 in the order of the text, parent is the
// move before it (-1 for the start position), depth is 0 on the main line, SAN is the token as
// written and FEN the position after the move. Each game starts with "game<TAB>start<TAB>FEN";
// "game<TAB>error<TAB>message" names a variation (or the main line) that ends early.
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "pgn/game_tree.h"
#include "pgn/position_store.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"
#include "tool/tool_output.h"

int RunTreeCommand(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        std::fputs("usage: annotrix-tool tree FILE [GAME]\n", stderr);
        return 2;
    }
    std::int64_t onlyGame = 0;
    if (args.size() == 2 && !ParseGameNumber(args[1], onlyGame)) {
        std::fprintf(stderr, "annotrix-tool: '%s' is not a game number\n", args[1].c_str());
        return 2;
    }
    IndexedPgn file;
    if (!IndexPgnForTool(args[0], file)) return 1;
    const pgn::IndexResult& indexed = file.indexed;
    if (onlyGame > indexed.gameCount) {
        std::fprintf(stderr, "annotrix-tool: %s holds %lld games, not %lld\n", args[0].c_str(),
                     static_cast<long long>(indexed.gameCount), static_cast<long long>(onlyGame));
        return 2;
    }
    pgn::FilePositionStore store;
    if (!store.Open(file.tempDir.FilePath("do-zeza.tmp"))) {
        std::fprintf(stderr, "annotrix-tool: %s\n", store.LastError().c_str());
        return 1;
    }

    position::PositionBuffers buffers;
    Output out;
    int status = 0;
    const std::int64_t first = onlyGame ? onlyGame : 1;
    const std::int64_t last = onlyGame ? onlyGame : indexed.gameCount;
    for (std::int64_t n = first; n <= last; ++n) {
        const std::string gameField = std::to_string(n) + '\t';
        pgn::LoadedGame game =
            pgn::LoadGame(file.pgnFile, file.index, n, buffers, store);
        position::PositionRecord start;
        if (!game.ok || game.fenError || !store.ReadPly(1, start)) {
            std::string& text = out.Text();
            text += gameField + "error\t";
            AppendEscaped(text, game.messages.empty() ? store.LastError() : game.messages.front());
            text += '\n';
            status = 1;
            continue;
        }
        const pgn::GameTree tree = pgn::ReadGameTree(game.movetext, start);
        out.Text() += gameField + "start\t" + pgn::PositionToFen(start, 1) + '\n';
        for (std::size_t m = 0; m < tree.Moves().size(); ++m) {
            const pgn::TreeMove& move = tree.Moves()[m];
            std::string& text = out.Text();
            text += gameField;
            text += std::to_string(m) + '\t' + std::to_string(move.parent) + '\t';
            text += std::to_string(tree.Line(move.line).depth) + '\t';
            AppendEscaped(text, move.san);
            text += '\t' + pgn::PositionToFen(tree.PositionAfter(static_cast<int>(m)), 1) + '\n';
            if (!out.MaybeFlush()) {
                std::perror("annotrix-tool: writing the tree");
                return 1;
            }
        }
        for (const std::string& error : tree.Errors()) {
            std::string& text = out.Text();
            text += gameField + "error\t";
            AppendEscaped(text, error);
            text += '\n';
        }
    }
    if (!out.Flush() || std::fflush(stdout) != 0) {
        std::perror("annotrix-tool: writing the tree");
        return 1;
    }
    return status;
}
