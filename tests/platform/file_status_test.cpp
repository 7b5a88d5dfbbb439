// Looking at paths and removing files through the platform layer.
#include "platform/file_status.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/temp_dir.h"

namespace platform {
namespace {

TEST(FileStatus, ExistsMissingAndRemove) {
    TempDir dir;
    std::string why;
    ASSERT_TRUE(dir.Create(why)) << why;
    const std::string file = dir.FilePath("a.tmp"), none = dir.FilePath("none");
    std::ofstream(file) << "x";
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(PathMissing(file));
    EXPECT_TRUE(PathMissing(none));
    EXPECT_FALSE(PathExists(none));
    EXPECT_TRUE(PathMissing(""));
    EXPECT_TRUE(RemoveFileIfExists(file));
    EXPECT_TRUE(PathMissing(file));
    EXPECT_TRUE(RemoveFileIfExists(none));  // nothing to remove is no failure
    // A path under a file is neither there nor plainly missing.
    std::ofstream(file) << "x";
    EXPECT_FALSE(PathExists(file + "/below"));
    EXPECT_FALSE(PathMissing(file + "/below"));
}

}  // namespace
}  // namespace platform
