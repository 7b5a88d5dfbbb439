// annotrix-tool fens FILE [GAME]: indexes a PGN file, loads each game (or only GAME) as the
// program does, replays it into a position store, and prints every stored position as
// "game<TAB>ply<TAB>FEN" (ply 1 is the start position). Where a game cannot be read or its
// replay stops, a line "game<TAB>error<TAB>message" follows its positions; control characters
// in a message (the quoted movetext holds line ends) are written as \r, \n, \t or \xNN.
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "pgn/position_store.h"
#include "position/position_record.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"

namespace {

class Output {
public:
    ~Output() { Flush(); }
    std::string& Text() { return text_; }
    bool MaybeFlush() { return text_.size() < (1 << 16) || Flush(); }
    bool Flush() {
        bool ok = std::fwrite(text_.data(), 1, text_.size(), stdout) == text_.size();
        text_.clear();
        return ok;
    }

private:
    std::string text_;
};

}  // namespace

int RunFensCommand(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        std::fputs("usage: annotrix-tool fens FILE [GAME]\n", stderr);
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
    std::vector<position::PositionRecord> positions;
    Output out;
    int status = 0;
    std::int64_t first = onlyGame ? onlyGame : 1;
    std::int64_t last = onlyGame ? onlyGame : indexed.gameCount;
    for (std::int64_t n = first; n <= last; ++n) {
        std::string gameField = std::to_string(n) + '\t';
        pgn::LoadedGame game =
            pgn::LoadGame(file.pgnFile, file.index, n, buffers, store);
        if (game.ok) {
            if (!store.ReadPlies(1, game.replay.LastPly, positions)) {
                game.messages.push_back(store.LastError());
                status = 1;
            } else {
                for (std::size_t ply = 0; ply < positions.size(); ++ply) {
                    std::string& text = out.Text();
                    text += gameField;
                    text += std::to_string(ply + 1);
                    text += '\t';
                    text += pgn::PositionToFen(positions[ply], 1);
                    text += '\n';
                }
            }
        } else {
            status = 1;
        }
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
