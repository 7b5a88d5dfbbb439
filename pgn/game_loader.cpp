#include "pgn/game_loader.h"

#include "pgn/discard_position_store.h"
#include "pgn/fen.h"

namespace pgn {

using position::PositionBuffers;
using position::PositionRecord;

std::string CutGameMessage(std::int64_t gameNumber, std::size_t maxBytes) {
    return "Game " + std::to_string(gameNumber) + " is too long to be shown whole (it holds more than " +
           std::to_string(maxBytes >> 20) + " MB of text): only its first part is shown. The file "
           "is left as it is; this game cannot be revised.";
}

PositionRecord EmptyBoard() {
    PositionRecord p;
    for (position::SquareEntry& sq : p.Squares) sq = {' ', 0};
    p.CastlingRights = {0, 0, 0, 0};
    return p;
}

LoadedGame LoadGameFromLines(const std::vector<std::string>& lines, PositionBuffers& buffers,
                             PositionStore& store, ReplayVisitor* visitor) {
    GameText text = SplitGameLines(lines);
    return ReplayGameText(std::move(text.header), std::move(text.movetext), buffers, store, visitor);
}

LoadedGame ReplayGameText(GameHeader header, std::string movetext, PositionBuffers& buffers,
                          PositionStore& store, ReplayVisitor* visitor) {
    LoadedGame game;
    game.ok = true;
    game.header = std::move(header);
    game.movetext = std::move(movetext);

    if (game.header.SetupGame) {
        FenReadResult fen = ReadStartFen(game.header.StartFen);
        if (!fen.ok) {
            // The moves cannot be replayed from a position that could not be read. Board,
            // buffers and store agree on one empty position, so nothing half-read is shown.
            game.fenError = true;
            game.messages.push_back(fen.message.empty() ? std::string(kFenErrorMessage) : fen.message);
            buffers[1] = EmptyBoard();
            position::CopyPosition(buffers, position::kCopyCurrentToWork);
            game.start = buffers[1];
            game.replay.LastPly = 1;
            if (!store.WritePly(1, buffers[1])) {
                game.replay.ok = false;
                game.messages.push_back("The position store could not be written: " + store.LastError());
            }
            return game;
        }
        buffers[1] = fen.position;
    } else {
        position::WriteInitialPosition(buffers[1]);
    }
    position::CopyPosition(buffers, position::kCopyCurrentToWork);
    game.start = buffers[1];

    game.replay = ReplayMovetext(game.movetext, buffers, store, visitor);
    game.messages = game.replay.messages;
    return game;
}

std::vector<std::string> ScoreErrors(const GameHeader& header, std::string_view movetext) {
    position::PositionBuffers buffers;
    DiscardPositionStore store;
    LoadedGame game = ReplayGameText(header, std::string(movetext), buffers, store);
    if (!game.fenError && game.replay.ok) return {};
    return game.messages;
}

LoadedGame LoadGame(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                    std::int64_t gameNumber,
                    PositionBuffers& buffers, PositionStore& store, ReplayVisitor* visitor,
                    std::size_t maxBytes) {
    LoadedGame failed;
    GameIndexRecord record;
    std::string error;
    if (!ReadGameIndexRecord(index, gameNumber, record, error)) {
        failed.messages.push_back(error);
        return failed;
    }
    std::vector<std::string> lines;
    std::vector<PgnLineEnding> endings;
    bool cut = false;
    if (!ReadGameLines(pgnFile, record, lines, error, &endings, maxBytes, &cut)) {
        failed.record = record;
        failed.messages.push_back(error);
        return failed;
    }
    LoadedGame game = LoadGameFromLines(lines, buffers, store, visitor);
    if (cut) {
        game.cut = true;
        game.messages.insert(game.messages.begin(), CutGameMessage(record.GameNumber, maxBytes));
    }
    game.model = GameModel::FromFileLines(lines, endings);
    game.model.SetStart(game.start);
    game.record = record;
    game.gameCaption = "Game " + std::to_string(record.GameNumber);
    return game;
}

}  // namespace pgn
