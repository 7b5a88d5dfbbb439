// Looking at paths and removing files through the platform layer.
#include "platform/file_status.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/temp_dir.h"

namespace platform {
namespace {

// Gives each test a temporary directory of its own; when it cannot be made, the fatal failure in
// SetUp keeps the test body from running.
class FileStatus : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(dir.Create(why)) << why;
    }
    TempDir dir;
};

TEST_F(FileStatus, ExistsMissingAndRemove) {
    const std::string file = dir.FilePath("a.tmp"), none = dir.FilePath("none");
    std::ofstream(file) << "x";
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(PathMissing(file));
    EXPECT_TRUE(PathMissing(none));
    EXPECT_FALSE(PathExists(none));
    // An empty path counts as missing, not as an error.
    EXPECT_TRUE(PathMissing(""));
    EXPECT_TRUE(RemoveFileIfExists(file));
    EXPECT_TRUE(PathMissing(file));
    EXPECT_TRUE(RemoveFileIfExists(none));  // nothing to remove is no failure
    // A path under a file is neither there nor plainly missing.
    std::ofstream(file) << "x";
    // Looking below a regular file fails with ENOTDIR, not ENOENT. Both functions then answer
    // false, so one is not the negation of the other.
    EXPECT_FALSE(PathExists(file + "/below"));
    EXPECT_FALSE(PathMissing(file + "/below"));
}

TEST_F(FileStatus, TellsDirectoriesFromFiles) {
    const std::string file = dir.FilePath("a.tmp"), none = dir.FilePath("none");
    std::ofstream(file) << "x";
    struct Case {
        std::string path;
        // nonDirectory is not simply the opposite of directory: a missing path and a path below a
        // file have false in both, since nothing was found there.
        bool directory, regular, nonDirectory;
        int error;
    };
    const Case cases[] = {
        {dir.Path(), true, false, false, 0},
        {file, false, true, true, 0},
        {none, false, false, false, ENOENT},
        {file + "/below", false, false, false, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsDirectory(c.path), c.directory);
        EXPECT_EQ(IsRegularFile(c.path), c.regular);
        EXPECT_EQ(IsNonDirectory(c.path), c.nonDirectory);
        EXPECT_EQ(StatusOf(c.path).error, c.error);
    }
    EXPECT_TRUE(MayCreateFilesIn(dir.Path()));
    EXPECT_FALSE(MayCreateFilesIn(none));
    // The stream creates the file without execute bits, so the answer changes only with the chmod
    // to 0700.
    EXPECT_FALSE(IsExecutable(file));
    ::chmod(file.c_str(), 0700);
    EXPECT_TRUE(IsExecutable(file));
}

TEST_F(FileStatus, SizesAndSameFileThroughOtherNames) {
    const std::string file = dir.FilePath("a.tmp"), other = dir.FilePath("b.tmp");
    std::ofstream(file) << "12345";
    std::ofstream(other) << "12345";
    ASSERT_EQ(::symlink(file.c_str(), dir.FilePath("link").c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), dir.FilePath("hard").c_str()), 0);
    EXPECT_EQ(StatusOf(file).size, 5);
    // The link is followed: 5 is the length of the file, not of the path text stored in the link.
    EXPECT_EQ(StatusOf(dir.FilePath("link")).size, 5);
    EXPECT_EQ(StatusOf(dir.Path()).size, 0);  // a directory has no length of text

    EXPECT_TRUE(SameFile(file, dir.FilePath("link")));
    EXPECT_TRUE(SameFile(dir.FilePath("hard"), file));
    EXPECT_TRUE(SameFile(file, dir.Path() + "/./a.tmp"));
    EXPECT_FALSE(SameFile(file, other));  // equal bytes, another file
    EXPECT_FALSE(SameFile(file, dir.FilePath("none")));
    // A path that cannot be looked up is not the same file even as itself.
    EXPECT_FALSE(SameFile(dir.FilePath("none"), dir.FilePath("none")));
}

TEST_F(FileStatus, MakeDirectoriesCreatesPrivateParents) {
    const std::string deep = dir.FilePath("a") + "/b/c";
    const Status made = MakeDirectories(deep);
    ASSERT_TRUE(made.ok) << made.message;
    EXPECT_TRUE(IsDirectory(deep));
    struct stat st {};
    // The mode is read from a, the topmost new directory, to show that parents made on the way are
    // private too.
    ASSERT_EQ(::stat(dir.FilePath("a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(MakeDirectories(deep).ok);  // already there

    std::ofstream(dir.FilePath("file")) << "x";
    const Status blocked = MakeDirectories(dir.FilePath("file") + "/sub");
    EXPECT_FALSE(blocked.ok);
    // Only part of the message is searched for: this passes whether it names the blocking file or
    // the longer path below it.
    EXPECT_NE(blocked.message.find(dir.FilePath("file")), std::string::npos) << blocked.message;
}

}  // namespace
}  // namespace platform
