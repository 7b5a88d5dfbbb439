// Listing a directory, the mount table and the working directory through the platform layer.
#include "platform/directory_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace platform {
namespace {

TEST(DirectoryListingTest, NamesEveryEntryButTheDotsAndNothingOfAMissingDirectory) {
    TempDir dir;
    std::string why;
    ASSERT_TRUE(dir.Create(why)) << why;
    ASSERT_EQ(::mkdir(dir.FilePath("sub").c_str(), 0700), 0);
    for (const char* name : {"b.pgn", ".hidden", "A b.PGN"}) std::ofstream(dir.FilePath(name)) << "x";

    std::vector<std::string> names = DirectoryEntryNames(dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A b.PGN", "b.pgn", "sub"}));
    EXPECT_TRUE(DirectoryEntryNames(dir.FilePath("missing")).empty());
    EXPECT_TRUE(DirectoryEntryNames(dir.FilePath("b.pgn")).empty());  // a file is no directory
}

TEST(DirectoryListingTest, MountTableNamesTheRootAndWorkingDirectoryFollowsChdir) {
    // Every system mounts something on "/": the table has a line whose second field is it.
    std::istringstream table(MountTableText());
    bool root = false;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string device, point;
        if (fields >> device >> point && point == "/") root = true;
    }
    EXPECT_TRUE(root);

    TempDir dir;
    std::string why;
    ASSERT_TRUE(dir.Create(why)) << why;
    const std::string before = WorkingDirectory();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    const std::string inside = WorkingDirectory();
    ASSERT_EQ(::chdir(before.c_str()), 0);
    char real[4096];
    ASSERT_NE(::realpath(dir.Path().c_str(), real), nullptr);
    EXPECT_EQ(inside, real);
}

}  // namespace
}  // namespace platform
