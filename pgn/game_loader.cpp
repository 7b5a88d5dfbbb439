#include "pgn/game_loader.h"

#include "pgn/discard_position_store.h"
#include "pgn/fen.h"
#include "pgn/game_split.h"

namespace pgn {

using position::PositionBuffers;
using position::PositionRecord;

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

namespace {

// Sets buffers 1 and 2 to the start position of `game`'s header and replays `movetext` from it.
void ReplayInto(LoadedGame& game, std::string_view movetext, PositionBuffers& buffers,
                PositionStore& store, ReplayVisitor* visitor) {
    game.ok = true;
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
            return;
        }
        buffers[1] = fen.position;
    } else {
        position::WriteInitialPosition(buffers[1]);
    }
    position::CopyPosition(buffers, position::kCopyCurrentToWork);
    game.start = buffers[1];

    game.replay = ReplayMovetext(movetext, buffers, store, visitor);
    game.messages = game.replay.messages;
    if (game.replay.ok && CommentOpenAfter(movetext, false)) {
        game.messages.emplace_back(kCommentNotClosedMessage);
    }
}

}  // namespace

LoadedGame ReplayGameText(GameHeader header, std::string movetext, PositionBuffers& buffers,
                          PositionStore& store, ReplayVisitor* visitor) {
    LoadedGame game;
    game.header = std::move(header);
    game.movetext = std::move(movetext);
    ReplayInto(game, game.movetext, buffers, store, visitor);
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
                    PositionBuffers& buffers, PositionStore& store, ReplayVisitor* visitor) {
    LoadedGame failed;
    GameIndexRecord record;
    std::string error;
    if (!ReadGameIndexRecord(index, gameNumber, record, error)) {
        failed.messages.push_back(error);
        return failed;
    }
    std::vector<std::string> lines;
    std::vector<PgnLineEnding> endings;
    if (!ReadGameLines(pgnFile, record, lines, error, &endings,
                       GameSpanBytes(pgnFile, index, record))) {
        failed.record = record;
        failed.messages.push_back(error);
        return failed;
    }
    // The model holds the game's text; the lines go before the replay, so a long movetext is
    // held no more often than it must be.
    GameModel model = GameModel::FromFileLines(lines, endings);
    std::vector<std::string>().swap(lines);
    LoadedGame game;
    game.header = model.Header();
    ReplayInto(game, model.Movetext(), buffers, store, visitor);
    model.SetStart(game.start);
    game.model = std::move(model);
    game.record = record;
    game.gameCaption = "Game " + std::to_string(record.GameNumber);
    return game;
}

}  // namespace pgn
