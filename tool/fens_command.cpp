// annotrix-tool fens FILE [GAME]: indexes a PGN file, loads each game (or only GAME) as the
// program does, replays it, and prints every position as "game<TAB>ply<TAB>FEN" (ply 1 is the
// start position) as soon as the replay reaches it, so that a game of any length is printed
// in the same small memory and nothing of it is kept. Where a game cannot be read or its
// replay stops, a line "game<TAB>error<TAB>message" follows its positions; control characters
// in a message (the quoted movetext holds line ends) are written as \r, \n, \t or \xNN.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/discard_position_store.h"
#include "pgn/fen_writer.h"
#include "pgn/game_loader.h"
#include "pgn/game_text.h"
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

// Prints one line "game<TAB>ply<TAB>FEN" for each position the replay reaches.
class PositionPrinter final : public pgn::ReplayVisitor {
  public:
    PositionPrinter(Output& out, const std::string& gameField) : out_(out), gameField_(gameField) {}

    void OnStart(const position::PositionRecord& start) override { Print(start, 1); }
    void OnMovePlayed(const position::PositionRecord& current, int ply) override {
        Print(current, ply);
    }
    void Print(const position::PositionRecord& position, int ply) {
        if (!writeOk_) return;
        std::string& text = out_.Text();
        text.append(gameField_);
        AppendNumber(text, ply);
        text += '\t';
        char fen[pgn::kMaxFenLength];
        text.append(fen, writer_.Write(position, 1, fen));
        text += '\n';
        writeOk_ = out_.MaybeFlush();
    }
    bool WriteOk() const { return writeOk_; }

  private:
    Output& out_;
    const std::string& gameField_;
    pgn::FenWriter writer_;
    bool writeOk_ = true;
};

// The messages of game `n` after its positions, or why it could not be read.
void AppendErrors(std::string& text, const std::string& gameField,
                  const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    text += gameField;
    text += "error\t";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) text += " / ";
        AppendEscaped(text, messages[i]);
    }
    text += '\n';
}

}  // namespace

int RunFensCommand(const std::vector<std::string>& args) {
    ToolGames games;
    if (int status = OpenToolGames(args, "annotrix-tool fens FILE [GAME]", games); status != 0)
        return status;
    position::PositionBuffers buffers;
    pgn::DiscardPositionStore store;
    Output out;
    int status = 0;
    std::string gameField;
    for (std::int64_t n = games.first; n <= games.last && platform::QuitSignalCaught() == 0; ++n) {
        gameField.clear();
        AppendNumber(gameField, n);
        gameField += '\t';
        const platform::Result<std::vector<std::string>> lines =
            pgn::ReadIndexedGameLines(games.file.pgnFile, games.file.index, n);
        if (!lines) {
            AppendErrors(out.Text(), gameField, {lines.message});
            status = 1;
        } else {
            PositionPrinter printer(out, gameField);
            const pgn::LoadedGame game =
                pgn::LoadGameFromLines(lines.value, buffers, store, &printer);
            // A start that could not be read is shown as one empty board.
            if (game.fenError) printer.Print(game.start, 1);
            if (!printer.WriteOk()) {
                std::perror("annotrix-tool: writing the positions");
                return 1;
            }
            AppendErrors(out.Text(), gameField, game.messages);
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
