#include "pgn/game_loader.h"

#include "pgn/discard_position_store.h"
#include "pgn/fen.h"
#include "pgn/game_split.h"
#include "pgn/move_token.h"
#include "pgn/movetext_reader.h"
#include "pgn/variant.h"

namespace pgn {
namespace {

// Counts the moves of a movetext, variations included, up to the first one past `limit`.
class MoveCounter final : public MovetextVisitor {
public:
    explicit MoveCounter(std::size_t limit) : limit_(limit) {}
    bool SeesVariations() const override { return true; }
    bool OnToken(std::string_view token, std::size_t start) override {
        const TokenKind kind = ParseMoveToken(token).kind;
        if (kind == TokenKind::Skip || kind == TokenKind::EndOfGame) return true;
        if (++count_ <= limit_) return true;
        pastLimit_ = start - 1;
        return false;
    }
    // The 0-based position of the first move past the limit; npos when there is none.
    std::size_t PastLimit() const { return pastLimit_; }

private:
    std::size_t limit_;
    std::size_t count_ = 0;
    std::size_t pastLimit_ = std::string::npos;
};

// Keeps the lines of the game's first `maxMoves` moves only: up to the first move past them,
// which is cut off with the rest of its line. True when anything was cut.
bool KeepFirstMoves(std::vector<std::string>& lines, std::vector<PgnLineEnding>& endings,
                    std::size_t maxMoves) {
    const GameText text = SplitGameLines(lines);
    MoveCounter counter(maxMoves);
    ReadMovetext(text.movetext, counter);
    const std::size_t cutAt = counter.PastLimit();
    if (cutAt == std::string::npos) return false;
    std::size_t lineStart = 0;  // of the movetext line looked at, in the movetext
    for (const std::size_t index : text.movetextLines) {
        const std::size_t length = lines[index].size();
        if (cutAt <= lineStart + length) {
            lines[index].resize(cutAt - lineStart);
            lines.resize(index + 1);
            endings.resize(index + 1);
            endings[index] = kLineEndingNone;
            return true;
        }
        lineStart += length + 2;  // and its CR LF
    }
    return false;
}

}  // namespace

using position::PositionBuffers;
using position::PositionRecord;

std::string CutGameMessage(std::int64_t gameNumber) {
    return "Game " + std::to_string(gameNumber) + " is too long to be shown whole (more than " +
           std::to_string(kShownGameMoves) + " moves or " + std::to_string(kShownGameBytes >> 20) +
           " MB of text): only its first part is shown. The file is left as it is; this game "
           "cannot be revised.";
}

PositionRecord EmptyBoard() {
    PositionRecord p;
    for (position::SquareEntry& sq : p.Squares) sq = {' ', position::Side::Black};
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
    const VariantKind variant = VariantOf(game.header);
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
    if (variant == VariantKind::Chess960) buffers[1].Chess960 = true;
    position::CopyPosition(buffers, position::kCopyCurrentToWork);
    game.start = buffers[1];

    if (variant == VariantKind::Other) {
        // Its moves follow rules that are not played here: replayed as chess they would stop
        // on a false score error or show positions that never arose. The start position is
        // stored alone; the text stays in the model as the file has it.
        game.variantNotPlayed = true;
        game.replay.LastPly = 1;
        game.messages.push_back(OtherVariantMessage(VariantName(game.header)));
        if (!store.WritePly(1, buffers[1])) {
            game.replay.ok = false;
            game.messages.push_back("The position store could not be written: " +
                                    store.LastError());
        }
        return;
    }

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
    // ok is not tested because ReplayGameText always sets it. Messages from a replay that
    // succeeded are dropped.
    if (!game.fenError && game.replay.ok) return {};
    return game.messages;
}

LoadedGame LoadGame(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                    std::int64_t gameNumber,
                    PositionBuffers& buffers, PositionStore& store, ReplayVisitor* visitor,
                    std::size_t maxBytes, std::size_t maxMoves) {
    LoadedGame failed;
    const platform::Result<GameIndexRecord> found = ReadGameIndexRecord(index, gameNumber);
    if (!found) {
        failed.messages.push_back(found.message);
        return failed;
    }
    const GameIndexRecord& record = found.value;
    std::vector<PgnLineEnding> endings;
    bool cut = false;
    platform::Result<std::vector<std::string>> read = ReadGameLines(
        pgnFile, record, &endings, maxBytes, &cut, GameSpanBytes(pgnFile, index, record));
    if (!read) {
        failed.record = record;
        failed.messages.push_back(read.message);
        return failed;
    }
    std::vector<std::string> lines = std::move(read.value);
    if (maxMoves > 0 && KeepFirstMoves(lines, endings, maxMoves)) cut = true;
    // The model holds the game's text; the lines go before the replay, so a long movetext is
    // held no more often than it must be.
    GameModel model = GameModel::FromFileLines(lines, endings);
    std::vector<std::string>().swap(lines);
    LoadedGame game;
    game.header = model.Header();
    ReplayInto(game, model.Movetext(), buffers, store, visitor);
    if (cut) {
        game.cut = true;
        game.messages.insert(game.messages.begin(), CutGameMessage(record.GameNumber));
    }
    model.SetStart(game.start);
    game.model = std::move(model);
    game.record = record;
    game.gameCaption = "Game " + std::to_string(record.GameNumber);
    return game;
}

}  // namespace pgn
