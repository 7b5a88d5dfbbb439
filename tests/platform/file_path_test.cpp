/*
 * Checks DirectoryOf against a small table: a bare name gives ".", a file in the root gives "/",
 * and a trailing slash is simply cut off.
 */
#include "platform/file_path.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePathTest, DirectoryOfTakesThePartBeforeTheLastSlash) {
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"GAMES.PGN", "."},
        {"/GAMES.PGN", "/"},
        {"work/GAMES.PGN", "work"},
        {"/home/user/pgn/GAMES.PGN", "/home/user/pgn"},
        {"pgn/", "pgn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DirectoryOf(c.path), c.directory) << c.path;
    }
}

}  // namespace
