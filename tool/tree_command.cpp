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
#include "platform/quit_signals.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"
#include "tool/tool_output.h"

int RunTreeCommand(const std::vector<std::string>& args) {
    ToolGames games;
    if (int status = OpenToolGames(args, "annotrix-tool tree FILE [GAME]", games); status != 0)
        return status;
    // The positions go into the program's own store, beside the index.
    pgn::FilePositionStore store;
    if (!OpenToolPositionStore(games, store)) return 1;
    position::PositionBuffers buffers;
    Output out;
    int status = 0;
    for (std::int64_t n = games.first; n <= games.last && platform::QuitSignalCaught() == 0; ++n) {
        const std::string gameField = std::to_string(n) + '\t';
        pgn::LoadedGame game =
            pgn::LoadGame(games.file.pgnFile, games.file.index, n, buffers, store);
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
        for (std::size_t m = 0; m < tree.Moves().size() && platform::QuitSignalCaught() == 0; ++m) {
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
