// annotrix-tool tree FILE [GAME]: loads each game (or only GAME) as the program does and
// prints the tree of its moves, the variations included, one line per move:
//   game<TAB>move<TAB>parent<TAB>depth<TAB>SAN<TAB>FEN
// where move numbers the moves of the game from 0 in the order of the text, parent is the
// move before it (-1 for the start position), depth is 0 on the main line, SAN is the token as
// written and FEN the position after the move. Each game starts with "game<TAB>start<TAB>FEN";
// "game<TAB>error<TAB>message" names a variation (or the main line) that ends early.
// Each move is printed as the tree is read, from the position the reading has reached, so a
// game of any length costs one move's play per move.
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/discard_position_store.h"
#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "pgn/game_text.h"
#include "pgn/game_tree.h"
#include "platform/quit_signals.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"
#include "tool/tool_output.h"

namespace {

void AppendError(std::string& text, const std::string& gameField, std::string_view message) {
    text += gameField + "error\t";
    AppendEscaped(text, message);
    text += '\n';
}

}  // namespace

int RunTreeCommand(const std::vector<std::string>& args) {
    ToolGames games;
    if (int status = OpenToolGames(args, "annotrix-tool tree FILE [GAME]", games); status != 0)
        return status;
    position::PositionBuffers buffers;
    pgn::DiscardPositionStore store;
    Output out;
    int status = 0;
    for (std::int64_t n = games.first; n <= games.last && platform::QuitSignalCaught() == 0; ++n) {
        const std::string gameField = std::to_string(n) + '\t';
        const platform::Result<std::vector<std::string>> lines =
            pgn::ReadIndexedGameLines(games.file.pgnFile, games.file.index, n);
        if (!lines) {
            AppendError(out.Text(), gameField, lines.message);
            status = 1;
            continue;
        }
        // The start position, and whether the game can be replayed from it, as loading it.
        const pgn::LoadedGame game = pgn::LoadGameFromLines(lines.value, buffers, store);
        if (game.fenError) {
            AppendError(out.Text(), gameField, game.messages.front());
            status = 1;
            continue;
        }
        out.Text() += gameField + "start\t" + pgn::PositionToFen(game.start, 1) + '\n';
        bool written = true;
        const pgn::GameTree tree = pgn::ReadGameTree(
            game.movetext, game.start,
            [&](const pgn::GameTree& sofar, int m, const position::PositionRecord& after) {
                if (!written) return;
                const pgn::TreeMove& move = sofar.Move(m);
                std::string& text = out.Text();
                text += gameField;
                text += std::to_string(m) + '\t' + std::to_string(move.parent) + '\t';
                text += std::to_string(sofar.Line(move.line).depth) + '\t';
                AppendEscaped(text, move.san);
                text += '\t' + pgn::PositionToFen(after, 1) + '\n';
                written = out.MaybeFlush();
            });
        if (!written) {
            std::perror("annotrix-tool: writing the tree");
            return 1;
        }
        for (const std::string& message : tree.Errors())
            AppendError(out.Text(), gameField, message);
    }
    if (!out.Flush() || std::fflush(stdout) != 0) {
        std::perror("annotrix-tool: writing the tree");
        return 1;
    }
    return status;
}
