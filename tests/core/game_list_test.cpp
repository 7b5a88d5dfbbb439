// The Game List: paging over the entries (a page at a time, the ends, a list that grows), the
// rows read from a file through its index, and the jump to a player's next game.
#include "core/game_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "pgn/game_index.h"
#include "platform/temp_dir.h"

namespace core {
namespace {

TEST(GameListPagingTest, PagesEndsAndSingleSteps) {
    GameListPaging list(1'500'000, 20);
    const struct {
        void (GameListPaging::*move)();
        std::int64_t top, chosen;
    } steps[] = {
        {&GameListPaging::Down, 1, 2},
        {&GameListPaging::PageDown, 21, 22},
        {&GameListPaging::PageDown, 41, 42},
        {&GameListPaging::PageUp, 21, 22},
        {&GameListPaging::Up, 21, 21},
        {&GameListPaging::Up, 20, 20},  // the view follows the chosen entry
        {&GameListPaging::End, 1'499'981, 1'500'000},
        {&GameListPaging::PageDown, 1'499'981, 1'500'000},  // no further than the last page
        {&GameListPaging::Down, 1'499'981, 1'500'000},
        {&GameListPaging::PageUp, 1'499'961, 1'499'980},
        {&GameListPaging::Home, 1, 1},
        {&GameListPaging::PageUp, 1, 1},
        {&GameListPaging::Up, 1, 1},
    };
    for (const auto& s : steps) {
        (list.*s.move)();
        EXPECT_EQ(list.Top(), s.top);
        EXPECT_EQ(list.Chosen(), s.chosen);
    }
}

TEST(GameListPagingTest, ShortAndGrowingLists) {
    GameListPaging shortList(5, 20);
    shortList.PageDown();
    EXPECT_EQ(shortList.Top(), 1);
    EXPECT_EQ(shortList.Chosen(), 5);
    GameListPaging empty(0, 20);
    empty.End();
    EXPECT_EQ(empty.Top(), 1);
    EXPECT_EQ(empty.Chosen(), 1);
    // Matches found later lengthen the list; the place stays.
    GameListPaging found(3, 2);
    found.End();
    EXPECT_EQ(found.Top(), 2);
    found.SetCount(10);
    EXPECT_EQ(found.Top(), 2);
    EXPECT_EQ(found.Chosen(), 3);
    found.PageDown();
    EXPECT_EQ(found.Chosen(), 5);
}

TEST(GameListRowsTest, RowsComeFromTheFileAndPlayersAreFound) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    const std::string path = dir.FilePath("g.pgn");
    std::ofstream(path, std::ios::binary)
        << "[Event \"Open\"]\n[Date \"2024.01.02\"]\n[White \"Adams, M\"]\n[Black \"Short, N\"]\n"
           "[Result \"1-0\"]\n[ECO \"C42\"]\n\n1. e4 e5 2. Nf3 {x} Nf6 3. Nxe5 1-0\n\n"
           "[White \"Brown\"]\n[Black \"adler\"]\n\n1. d4 *\n\n"
           "[White \"Carr\"]\n[Black \"Dunn\"]\n\n*\n";
    platform::ByteFile file;
    platform::RecordFile index;
    ASSERT_TRUE(pgn::IndexPgnFile(path, file, dir.FilePath("i.tmp"), index).ok);

    const GameListRow first = ReadGameListRow(file, index, 1);
    EXPECT_EQ(first.white, "Adams, M");
    EXPECT_EQ(first.black, "Short, N");
    EXPECT_EQ(first.result, "1-0");
    EXPECT_EQ(first.date, "2024.01.02");
    EXPECT_EQ(first.event, "Open");
    EXPECT_EQ(first.eco, "C42");
    EXPECT_EQ(first.moves, 3);
    EXPECT_EQ(ReadGameListRow(file, index, 2).moves, 1);
    EXPECT_FALSE(ReadGameListRow(file, index, 9).error.empty());

    const std::pair<const char*, std::int64_t> finds[] = {
        {"ad", 1}, {"AD", 1}, {"sh", 1}, {"car", 3}, {"zz", 0}, {"", 0}};
    for (const auto& [typed, game] : finds) EXPECT_EQ(FindPlayer(file, index, 3, 1, typed), game) << typed;
    EXPECT_EQ(FindPlayer(file, index, 3, 2, "ad"), 2);  // from game 2 on: "adler"
}

}  // namespace
}  // namespace core
