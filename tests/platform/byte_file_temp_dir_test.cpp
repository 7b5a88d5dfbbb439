/*
 * Checks against the real file system that a temporary directory is private, vanishes with its
 * object and is swept up later if its process was killed, and that a file reads by offset and says
 * why it cannot be opened. Two of the directory tests steer creation through TMPDIR, which the
 * whole process shares, so they save the old value and put it back. For the sweep, child processes
 * supply one dead and one living pid.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/byte_file.h"
#include "platform/temp_dir.h"

namespace {

TEST(TempDirTest, PrivateDirectoryRemovedWithItsFiles) {
    // Declared outside the block so that the path can still be checked once the directory object
    // is destroyed.
    std::string path;
    {
        platform::TempDir dir;
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        path = dir.Path();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        std::ofstream(dir.FilePath("ch-pgn.tmp")) << "x";
        EXPECT_TRUE(std::filesystem::exists(dir.FilePath("ch-pgn.tmp")));

        // Made while the first still exists and by the same process, so the pid in the name cannot
        // be what tells them apart.
        platform::TempDir other;
        ASSERT_TRUE(other.Create().ok);
        EXPECT_NE(other.Path(), path);  // two runs never share a directory
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempDirTest, UnusableTmpdirIsReported) {
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer only
    // tells whether the variable was set at all.
    std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent-annotrix-dir", 1);
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    EXPECT_FALSE(created.ok);
    EXPECT_NE(created.message.find("/nonexistent-annotrix-dir"), std::string::npos)
        << created.message;
    if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
}

// A run killed with SIGKILL cannot remove its private directory; the next run does, and only
// that: a live run's directory, another kind of name and a link stay.
TEST(TempDirTest, DirectoryOfAKilledRunIsRemovedAtTheNextStart) {
    platform::TempDir scratch;
    const platform::Status created = scratch.Create();
    ASSERT_TRUE(created.ok) << created.message;
    // With a root of its own, the sweep meets only the entries made in this test, so its count can
    // be exact.
    const std::string root = scratch.Path();
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", root.c_str(), 1);

    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        platform::TempDir dir;
        // An ordinary exit makes the WIFSIGNALED check in the parent fail, so a directory that
        // could not be created is noticed.
        if (!dir.Create()) ::_exit(1);
        std::ofstream(dir.FilePath("positions.tmp")) << "x";
        ::raise(SIGKILL);
    }
    int status = 0;
    // Until it is reaped, the killed child remains a zombie and its pid still exists.
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");

    auto named = [&](pid_t pid) {
        std::vector<std::string> found;
        // The closing "-" keeps pid 12 from matching a directory of pid 123.
        const std::string prefix = "annotrix-" + std::to_string(pid) + "-";
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        return found;
    };
    ASSERT_EQ(named(killed).size(), 1u);  // left behind by the kill

    // This child only waits, so its pid belongs to a running process during the sweep.
    const pid_t alive = ::fork();
    ASSERT_GE(alive, 0);
    if (alive == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string live = root + "/annotrix-" + std::to_string(alive) + "-live01";
    const std::string mine = root + "/annotrix-" + std::to_string(::getpid()) + "-mine01";
    const std::string otherName = root + "/annotrix-AbC123";
    const std::string target = root + "/kept";
    // Carries the dead pid like the directory to be removed, but is a link; the file put into its
    // target shows whether the sweep followed it.
    const std::string link = root + "/annotrix-" + std::to_string(killed) + "-link01";
    for (const std::string& d : {live, mine, otherName, target}) ASSERT_EQ(::mkdir(d.c_str(), 0700), 0);
    std::ofstream(target + "/file") << "x";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    EXPECT_EQ(platform::RemoveAbandonedTempDirs(root), 1);
    EXPECT_TRUE(named(killed) == std::vector<std::string>{link});
    for (const std::string& d : {live, mine, otherName, target + "/file"}) {
        EXPECT_TRUE(std::filesystem::exists(d)) << d;
    }
    ::kill(alive, SIGKILL);
    ::waitpid(alive, &status, 0);
}

TEST(ByteFileTest, ReadsRangesAndReportsBadFiles) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    std::string path = dir.FilePath("a.pgn");
    std::ofstream(path, std::ios::binary) << "0123456789";

    platform::ByteFile f;
    ASSERT_TRUE(f.Open(path)) << f.LastError();
    EXPECT_EQ(f.Size(), 10);
    char buf[8] = {};
    // Eight bytes are asked for at offset 7 of 10, so three are left; at offset 10 the result is
    // 0, not an error.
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
