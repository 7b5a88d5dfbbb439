/*
 * Exercises the file access calls of the platform layer on real files, FIFOs, directories and
 * links made in a temporary directory: opening only regular files, reading a file up to a size
 * limit, telling whether a file is write-protected, and following links to the name they end at.
 * Each test builds its own Scratch and fills it as it goes. Where cases stand in a table,
 * SCOPED_TRACE names the row that fails. One check needs another user, so it runs in a forked
 * child that gives up root.
 */
#include "platform/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "platform/temp_dir.h"
#include "tests/test_files.h"

namespace {

struct Scratch {
    platform::TempDir dir;
    Scratch() {
        const platform::Status created = dir.Create();
        EXPECT_TRUE(created.ok) << created.message;
    }
    std::string Path(const std::string& name) const { return dir.FilePath(name); }
    // Sets the mode by chmod after writing, because the mode given when a file is created is cut
    // by the umask; 0666 would often become 0644.
    std::string File(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        const std::string path = Path(name);
        test_files::WriteAll(path, bytes);
        ::chmod(path.c_str(), mode);
        return path;
    }
};

// Nothing that is not a regular file is kept, and nothing waits for the other end of a FIFO
// (the test would hang here if it did).
TEST(OpenRegularFileTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
    Scratch s;
    s.File("games.pgn", "abc");
    ASSERT_EQ(::mkfifo(s.Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(s.Path("dir").c_str(), 0700), 0);
    // Opening follows this link, so the case shows that the type of the target counts: /dev/zero
    // is a character device.
    ASSERT_EQ(::symlink("/dev/zero", s.Path("zero").c_str()), 0);
    struct Case {
        const char* name;
        int flags;
        const char* reason;  // nullptr: opened
    };
    // A plain blocking open of a FIFO for reading or writing alone waits for the other end, and
    // nobody holds it here; both FIFO rows must return at once.
    const Case cases[] = {
        {"games.pgn", O_RDONLY, nullptr},
        {"games.pgn", O_WRONLY | O_CREAT, nullptr},
        {"new.txt", O_WRONLY | O_CREAT, nullptr},
        {"fifo", O_RDONLY, "not a regular file"},
        {"fifo", O_WRONLY | O_CREAT, "not a regular file"},
        {"zero", O_RDONLY, "not a regular file"},
        {"dir", O_RDONLY, std::strerror(EISDIR)},
        {"missing", O_RDONLY, std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ((c.flags & O_CREAT) ? " to append" : " to read"));
        std::string reason;
        struct stat st {};
        const int fd = platform::OpenRegularFile(s.Path(c.name), c.flags, reason, &st);
        if (c.reason == nullptr) {
            ASSERT_GE(fd, 0) << reason;
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // blocking again for the reads
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(reason, c.reason);
        }
    }
}

TEST(ReadSmallRegularFileTest, ReadsUpToTheLimitAndRefusesMore) {
    Scratch s;
    const auto ten = platform::ReadSmallRegularFile(s.File("ten", "0123456789"), 10);
    EXPECT_EQ(ten.message, "");
    EXPECT_EQ(ten.value, "0123456789");
    // The same ten bytes pass with a limit of 10 and are refused with 9, so a file exactly at the
    // limit is still read.
    const auto tooLarge = platform::ReadSmallRegularFile(s.Path("ten"), 9);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_EQ(tooLarge.message, "it is larger than 9 bytes");
    ASSERT_EQ(::mkfifo(s.Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(platform::ReadSmallRegularFile(s.Path("fifo"), 10).message, "not a regular file");
}

// Runs `check` as the unprivileged user "nobody" in a child; -1 when that cannot be done.
int AsNobody(const std::function<bool()>& check) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group. Exit code 2 marks a failed switch, apart from the answers 0 and 1.
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
        ::_exit(check() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) < 2 ? WEXITSTATUS(status) : -1;
}

TEST(IsWriteProtectedTest, NoWriteBitOrNoPermissionProtects) {
    Scratch s;
    ::chmod(s.dir.Path().c_str(), 0755);
    EXPECT_FALSE(platform::IsWriteProtected(s.File("mine", "x", 0644)));
    EXPECT_FALSE(platform::IsWriteProtected(s.Path("missing")));
    // No write bit protects whoever asks, the superuser too.
    EXPECT_TRUE(platform::IsWriteProtected(s.File("read-only", "x", 0444)));
    // Another user's file that this user may not write.
    const std::string others = s.File("others", "x", 0644);
    const int protectedForNobody = AsNobody([&] { return platform::IsWriteProtected(others); });
    // The skip leaves the test here, so the 0666 case below runs only when the user could be
    // switched.
    if (protectedForNobody < 0) GTEST_SKIP() << "cannot run as the user nobody (needs root)";
    EXPECT_EQ(protectedForNobody, 1);
    const std::string shared = s.File("shared", "x", 0666);
    EXPECT_EQ(AsNobody([&] { return platform::IsWriteProtected(shared); }), 0);
}

TEST(FinalLinkTargetTest, FollowsLinksInTheLastNameToTheFile) {
    Scratch s;
    ASSERT_EQ(::mkdir(s.Path("real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(s.Path("links").c_str(), 0700), 0);
    const std::string file = s.File("real/games.pgn", "x");
    ASSERT_EQ(::symlink("../real/games.pgn", s.Path("links/relative").c_str()), 0);
    ASSERT_EQ(::symlink(file.c_str(), s.Path("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("links/relative", s.Path("chain").c_str()), 0);
    // The file named by this link does not exist, yet the lookup must succeed and give the place
    // where it would be.
    ASSERT_EQ(::symlink("real/not-yet.pgn", s.Path("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b", s.Path("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", s.Path("loop-b").c_str()), 0);
    struct Case {
        const char* name;
        std::string target;  // empty: fails with ELOOP
    };
    // Targets are compared as text: a relative link is joined to its own directory and ".." stays
    // in the path. The link links/relative holds ../real/games.pgn, which gives
    // links/../real/games.pgn; chain first leads to links/relative and ends at the same text.
    const Case cases[] = {
        {"real/games.pgn", file},
        {"missing.pgn", s.Path("missing.pgn")},
        {"links/relative", s.Path("links/../real/games.pgn")},
        {"absolute", file},
        {"chain", s.Path("links/../real/games.pgn")},
        {"dangling", s.Path("real/not-yet.pgn")},
        {"loop-a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target;
        const int err = platform::FinalLinkTarget(s.Path(c.name), target);
        if (c.target.empty()) {
            EXPECT_EQ(err, ELOOP);
        } else {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(target, c.target);
        }
    }
}

}  // namespace
