#pragma once
// The Game List: one row per game of the open file (number, players, result, date, event,
// ECO, moves), read from the index and the file only for the rows shown, so a file of any
// size lists at once; and the paging over the list's entries (every game, or the games the
// Find criteria matched so far).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace core {

struct GameListRow {
    std::int64_t number = 0;
    std::string white, black, result, date, event, eco;
    int moves = 0;      // full moves of the main line (half-moves rounded up)
    std::string error;  // why the game could not be read; the other fields are empty then
};

// Row of game `number` (1-based) of `pgnFile` through `index`.
GameListRow ReadGameListRow(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                            std::int64_t number);

// True when White or Black of `row` begins with `typed`, letter case aside.
bool PlayerStartsWith(const GameListRow& row, std::string_view typed);

// The next game from `from` on (inclusive, up to `count`) whose player begins with `typed`;
// 0 when none. `keepGoing`, when given, is asked every few thousand games and stops the
// search (giving 0) when it answers false.
std::int64_t FindPlayer(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                        std::int64_t count, std::int64_t from, std::string_view typed,
                        const std::function<bool(std::int64_t game)>& keepGoing = {});

// The entries 1..count shown `rows` at a time: the first row shown (top) and the chosen entry.
// Every move keeps the chosen entry in view and the page within the list.
class GameListPaging {
  public:
    GameListPaging(std::int64_t count, int rows);

    std::int64_t Count() const { return count_; }
    int Rows() const { return rows_; }
    std::int64_t Top() const { return top_; }
    std::int64_t Chosen() const { return chosen_; }

    // A list that grew (more matches found) keeps its place.
    void SetCount(std::int64_t count);
    void Choose(std::int64_t entry);
    void Up() { Choose(chosen_ - 1); }
    void Down() { Choose(chosen_ + 1); }
    // A page turns the view and the chosen entry by the rows shown.
    void PageUp();
    void PageDown();
    void Home() { Choose(1); }
    void End() { Choose(count_); }

  private:
    void KeepInView();

    std::int64_t count_;
    int rows_;
    std::int64_t top_ = 1;
    std::int64_t chosen_ = 1;
};

}  // namespace core
