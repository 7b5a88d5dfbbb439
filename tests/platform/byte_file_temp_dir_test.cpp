/*
 * Exercises platform::TempDir and platform::ByteFile on the real file system. A TempDir has to be
 * created before its path is used, and it takes the directory and its files with it when it goes
 * out of scope. The ByteFile test builds its input inside such a directory and reads it back by
 * offset, then checks that a failed open names both the path and the reason.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/byte_file.h"
#include "platform/temp_dir.h"

namespace {

TEST(TempDirTest, PrivateDirectoryRemovedWithItsFiles) {
    std::string error;
    std::string path;
    {
        // The inner block ends the life of the directory object, while the path copied outside it
        // stays usable for the final check.
        platform::TempDir dir;
        ASSERT_TRUE(dir.Create(error)) << error;
        path = dir.Path();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        std::ofstream(dir.FilePath("ch-pgn.tmp")) << "x";
        EXPECT_TRUE(std::filesystem::exists(dir.FilePath("ch-pgn.tmp")));

        platform::TempDir other;
        ASSERT_TRUE(other.Create(error));
        EXPECT_NE(other.Path(), path);  // two runs never share a directory
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempDirTest, UnusableTmpdirIsReported) {
    const char* old = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent-annotrix-dir", 1);
    platform::TempDir dir;
    std::string error;
    EXPECT_FALSE(dir.Create(error));
    EXPECT_NE(error.find("/nonexistent-annotrix-dir"), std::string::npos) << error;
    if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
}

TEST(ByteFileTest, ReadsRangesAndReportsBadFiles) {
    platform::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.Create(error));
    std::string path = dir.FilePath("a.pgn");
    std::ofstream(path, std::ios::binary) << "0123456789";

    platform::ByteFile f;
    ASSERT_TRUE(f.Open(path)) << f.LastError();
    EXPECT_EQ(f.Size(), 10);
    char buf[8] = {};
    // Eight bytes are asked for at offset 7 of a 10-byte file, so only 10 - 7 = 3 come back; at
    // offset 10 the count is 0, not an error.
    EXPECT_EQ(f.ReadAt(7, buf, sizeof buf), 3);  // short only at the end
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(f.ReadAt(10, buf, sizeof buf), 0);

    struct Case { std::string path; std::string reason; };
    for (const Case& c : {Case{dir.FilePath("missing.pgn"), "No such file"},
                          Case{dir.Path(), "Is a directory"}}) {
        platform::ByteFile bad;
        EXPECT_FALSE(bad.Open(c.path));
        EXPECT_NE(bad.LastError().find(c.path), std::string::npos) << bad.LastError();
        EXPECT_NE(bad.LastError().find(c.reason), std::string::npos) << bad.LastError();
    }
}

}  // namespace
