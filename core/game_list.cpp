/*
 * Reads one game at a time into a display row, searches those rows for a player, and keeps the
 * scroll position of a list. The search reads each game afresh through ReadGameListRow, so its
 * cost grows with the games passed over. GameListPaging knows only counts and positions; its moves
 * end in Choose, which clamps the entry and then lets KeepInView correct the page.
 */
#include "core/game_list.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "pgn/game_text.h"
#include "pgn/pgn_writer.h"

namespace core {

GameListRow ReadGameListRow(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                            std::int64_t number) {
    GameListRow row;
    row.number = number;
    const platform::Result<pgn::GameText> read = pgn::ReadIndexedGameText(pgnFile, index, number);
    if (!read) {
        row.error = read.message.empty() ? "The game could not be read." : read.message;
        return row;
    }
    const pgn::GameText& game = read.value;
    row.white = game.header.White;
    row.black = game.header.Black;
    row.result = game.header.ResultValue;
    row.date = game.header.Date;
    row.event = game.header.Event;
    row.eco = game.header.ECO;
    // Rounds up so that a last move by White alone counts: 41 half-moves give 21 moves.
    row.moves = (pgn::CountHalfMoves(game.movetext) + 1) / 2;
    return row;
}

bool PlayerStartsWith(const GameListRow& row, std::string_view typed) {
    const auto startsWith = [typed](const std::string& name) {
        // Empty typed text matches nobody, so a search for it finds no game.
        if (typed.empty() || name.size() < typed.size()) return false;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            // The casts matter: tolower is undefined for a negative char, which accented letters
            // can be.
            if (std::tolower(static_cast<unsigned char>(name[i])) !=
                std::tolower(static_cast<unsigned char>(typed[i])))
                return false;
        }
        return true;
    };
    return startsWith(row.white) || startsWith(row.black);
}

std::int64_t FindPlayer(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                        std::int64_t count, std::int64_t from, std::string_view typed,
                        const std::function<bool(std::int64_t game)>& keepGoing) {
    constexpr std::int64_t kAskEvery = 4096;
    for (std::int64_t n = std::max<std::int64_t>(from, 1); n <= count; ++n) {
        // With `from` at 1 the first question comes at game 4096, so a short search never asks.
        if (keepGoing && (n - from) % kAskEvery == kAskEvery - 1 && !keepGoing(n)) return 0;
        if (PlayerStartsWith(ReadGameListRow(pgnFile, index, n), typed)) return n;
    }
    return 0;
}

GameListPaging::GameListPaging(std::int64_t count, int rows)
    : count_(std::max<std::int64_t>(count, 0)), rows_(std::max(rows, 1)) {}

void GameListPaging::SetCount(std::int64_t count) {
    count_ = std::max<std::int64_t>(count, 0);
    Choose(chosen_);
}

// An empty list still has entry 1 chosen, so check Count before using it as a game.
void GameListPaging::Choose(std::int64_t entry) {
    chosen_ = std::clamp<std::int64_t>(entry, 1, std::max<std::int64_t>(count_, 1));
    KeepInView();
}

// The top may fall below 1 here; Choose brings it back through KeepInView.
void GameListPaging::PageUp() {
    top_ -= rows_;
    Choose(chosen_ - rows_);
}

void GameListPaging::PageDown() {
    top_ += rows_;
    Choose(chosen_ + rows_);
}

void GameListPaging::KeepInView() {
    // With 25 entries and 10 rows the last top is 16, so the final page stays full; a list shorter
    // than the page gives 1.
    const std::int64_t lastTop = std::max<std::int64_t>(count_ - rows_ + 1, 1);
    if (chosen_ < top_) top_ = chosen_;
    if (chosen_ >= top_ + rows_) top_ = chosen_ - rows_ + 1;
    top_ = std::clamp<std::int64_t>(top_, 1, lastTop);
}

}  // namespace core
