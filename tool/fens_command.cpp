// annotrix-tool fens FILE [GAME]: indexes a PGN file, loads each game (or only GAME) as the
// program does, replays it into the program's position store (a record file in a private
// temporary directory), and prints every stored position as "game<TAB>ply<TAB>FEN" (ply 1 is
// the start position). Where a game cannot be read or its replay stops, a line
// "game<TAB>error<TAB>message" follows its positions; control characters in a message (the
// quoted movetext holds line ends) are written as \r, \n, \t or \xNN.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/fen_writer.h"
#include "pgn/game_loader.h"
#include "pgn/position_store.h"
#include "platform/quit_signals.h"
#include "position/position_record.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"
#include "tool/tool_output.h"

namespace {

void AppendNumber(std::string& out, std::int64_t n) {
    char digits[20];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// One line "game<TAB>ply<TAB>FEN" per stored position. `records` keeps its space from game
// to game.
bool AppendPositions(std::string& out, std::string_view gameField, const pgn::PositionStore& store,
                     int lastPly, std::vector<position::PositionRecord>& records,
                     pgn::FenWriter& writer) {
    if (!store.ReadPlies(1, lastPly, records)) return false;
    char fen[pgn::kMaxFenLength];
    for (int ply = 1; ply <= lastPly; ++ply) {
        out.append(gameField);
        AppendNumber(out, ply);
        out += '\t';
        out.append(fen, writer.Write(records[static_cast<std::size_t>(ply - 1)], 1, fen));
        out += '\n';
    }
    return true;
}

}  // namespace

int RunFensCommand(const std::vector<std::string>& args) {
    ToolGames games;
    if (int status = OpenToolGames(args, "annotrix-tool fens FILE [GAME]", games); status != 0)
        return status;
    // The positions go into the program's own store, beside the index.
    pgn::FilePositionStore store;
    if (!OpenToolPositionStore(games, store)) return 1;
    std::vector<position::PositionRecord> records;
    position::PositionBuffers buffers;
    Output out;
    int status = 0;
    std::string gameField;
    pgn::FenWriter fenWriter;
    for (std::int64_t n = games.first; n <= games.last && platform::QuitSignalCaught() == 0; ++n) {
        gameField.clear();
        AppendNumber(gameField, n);
        gameField += '\t';
        pgn::LoadedGame game =
            pgn::LoadGame(games.file.pgnFile, games.file.index, n, buffers, store);
        const int lastPly = game.replay.LastPly;
        if (game.ok && !AppendPositions(out.Text(), gameField, store, lastPly, records, fenWriter)) {
            std::fprintf(stderr, "annotrix-tool: reading the position store: %s\n",
                         store.LastError().c_str());
            return 1;
        }
        if (!game.ok) status = 1;
        if (!game.messages.empty()) {
            std::string& text = out.Text();
            text += gameField;
            text += "error\t";
            for (std::size_t i = 0; i < game.messages.size(); ++i) {
                if (i > 0) text += " / ";
                AppendEscaped(text, game.messages[i]);
            }
            text += '\n';
        }
        if (!out.MaybeFlush()) {
            std::perror("annotrix-tool: writing the positions");
            return 1;
        }
    }
    if (!out.Flush() || std::fflush(stdout) != 0) {
        std::perror("annotrix-tool: writing the positions");
        return 1;
    }
    return status;
}
