// The revision of each kind of file a user may have: the file behind one or two symbolic
// links, a file with a second name, a file of another owner, a read-only file or directory, a
// file another program replaced with one of the same size and times, a deleted file. For each:
// what the file holds afterwards, whether it is still the same inode, its owner and mode, and
// what the user is told. Cases about permissions run as an unprivileged user: as "nobody" in a
// child process when the tests run as root, else as the user running them.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pgn/file_revision.h"
#include "pgn/game_index.h"
#include "pgn_test_files.h"
#include "stepped_revision_io.h"
#include "platform/file_path.h"
#include "platform/temp_dir.h"
#include "tests/child_output.h"
#include "tests/test_files.h"

namespace {

using test_files::ReadAll;

const std::string kGames =
    "[Event \"One\"]\n[White \"A\"]\n\n1. e4 e5 *\n\n"
    "[Event \"Two\"]\n[White \"B\"]\n\n1. d4 d5 *\n\n"
    "[Event \"Three\"]\n[White \"C\"]\n\n1. c4 *\n";

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

struct Facts {
    bool exists = false;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

Facts FactsOf(const std::string& path) {
    Facts f;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return f;
    f.exists = true;
    f.inode = st.st_ino;
    f.owner = st.st_uid;
    f.group = st.st_gid;
    f.mode = st.st_mode & 07777;
    return f;
}

// The unprivileged user the permission cases run as, when the tests run as root.
struct User {
    uid_t uid = 65534;
    gid_t gid = 65534;
};
User Nobody() {
    User u;
    if (const passwd* p = ::getpwnam("nobody")) {
        u.uid = p->pw_uid;
        u.gid = p->pw_gid;
    }
    return u;
}
bool RunningAsRoot() { return ::geteuid() == 0; }

struct Outcome {
    bool ran = false;  // the child reported back
    bool ok = false;
    std::string message;
    std::string warning;
};

// In a child process (as `user` when given): indexes `path`, calls `between` (another program
// at work while the file is open), and revises game 2.
Outcome ReviseInChild(const std::string& path, const User* user,
                      const std::function<void()>& between) {
    const child_test::ChildOutput child = child_test::RunInChild([&]() -> std::string {
        if (user != nullptr &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)) {
            return "";  // no report: the case did not run
        }
        platform::TempDir scratch;
        if (const platform::Status created = scratch.Create(); !created)
            return "0\nno scratch directory: " + created.message + "\n\n";
        platform::ByteFile file;
        platform::RecordFile index;
        const pgn::IndexResult indexed = pgn::IndexPgnFile(path, file, scratch.FilePath("index"), index);
        if (!indexed.ok) return "0\nindexing failed: " + indexed.message + "\n\n";
        if (between) between();
        pgn::RevisionRequest request = pgn::RevisionRequestFor(path, file, index, indexed, 2);
        pgn::GameHeader header;
        header.Event = "Two, revised";
        request.game = pgn::EnteredGame(header, "1. d4 d5 2. c4 *");
        const pgn::RevisionResult r = pgn::RevisePgnFile(request);
        return std::string(r.ok ? "1" : "0") + "\n" + r.message + "\n" + r.warning + "\n";
    });
    Outcome outcome;
    const std::string& text = child.text;
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second == std::string::npos) return outcome;
    outcome.ran = true;
    outcome.ok = text.compare(0, first, "1") == 0;
    outcome.message = text.substr(first + 1, second - first - 1);
    outcome.warning = text.substr(second + 1, text.size() - second - 2);
    return outcome;
}

// A scratch directory that the unprivileged user can enter, with the files of one case.
class Scene {
public:
    Scene() {
        const platform::Status created = dir_.Create();
        EXPECT_TRUE(created.ok) << created.message;
        ::chmod(dir_.Path().c_str(), 0755);
    }
    ~Scene() {
        // The read-only directory case leaves a directory the clean-up must enter.
        for (const std::string& d : madeDirs_) ::chmod(d.c_str(), 0755);
    }
    std::string Path(const std::string& name) const { return dir_.FilePath(name); }
    std::string Dir(const std::string& name, mode_t mode) {
        const std::string path = Path(name);
        EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
        madeDirs_.push_back(path);
        ::chmod(path.c_str(), mode);
        return path;
    }
    std::string File(const std::string& name, mode_t mode, const std::string& bytes = kGames) {
        const std::string path = Path(name);
        test_files::WriteAll(path, bytes);
        ::chmod(path.c_str(), mode);
        return path;
    }
    // What a revision leaves beside the file: nothing once it is over.
    bool LeftOvers(const std::string& directory) const {
        return Exists(directory + "/games.TMP") || Exists(directory + "/games.BAK");
    }

private:
    platform::TempDir dir_;
    std::vector<std::string> madeDirs_;
};

enum class Inode { Kept, Any };
enum class RunAs { Me, Unprivileged };

struct Case {
    const char* kind;
    RunAs runAs;
    // Makes the files; returns the name to open and sets the file that holds the games.
    std::function<std::string(Scene&, std::string& games)> make;
    std::function<void(const std::string& games)> between;  // while the file is open
    bool revised;                // the games hold the revision afterwards
    Inode inode;
    std::vector<std::string> told;  // parts of the message; none: the revision succeeded
};

// Replaces the file's content with other bytes of the same length and gives it back its
// modification time, as `cp -p` onto the file does.
void OverwriteKeepingTimes(const std::string& games) {
    struct stat before {};
    ASSERT_EQ(::stat(games.c_str(), &before), 0);
    std::string other = kGames;
    other.replace(other.find("One"), 3, "Uno");
    test_files::WriteAll(games, other);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, games.c_str(), times, 0), 0);
}

// Puts a new file of the same size and times in its place, as `rsync -a` or `tar x` do.
void ReplaceKeepingTimes(const std::string& games) {
    struct stat before {};
    ASSERT_EQ(::stat(games.c_str(), &before), 0);
    std::string other = kGames;
    other.replace(other.find("Two"), 3, "Dos");
    const std::string fresh = games + ".new";
    test_files::WriteAll(fresh, other);
    ::chmod(fresh.c_str(), before.st_mode & 07777);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, fresh.c_str(), times, 0), 0);
    ASSERT_EQ(::rename(fresh.c_str(), games.c_str()), 0);
}

void RunCase(const Case& c) {
    SCOPED_TRACE(c.kind);
    Scene scene;
    std::string games;
    const std::string opened = c.make(scene, games);
    const Facts before = FactsOf(games);
    ASSERT_TRUE(before.exists);
    std::string otherBytes;  // what another program left, when one was at work

    const User nobody = Nobody();
    const User* user = c.runAs == RunAs::Unprivileged && RunningAsRoot() ? &nobody : nullptr;
    const Outcome outcome = ReviseInChild(opened, user, [&] {
        if (c.between) c.between(games);
    });
    ASSERT_TRUE(outcome.ran);

    if (c.told.empty()) {
        EXPECT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(outcome.message, "");
        EXPECT_EQ(outcome.warning, "");
    } else {
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message.rfind("Cannot revise " + opened + ": ", 0), 0u) << outcome.message;
        for (const std::string& part : c.told) {
            EXPECT_NE(outcome.message.find(part), std::string::npos) << outcome.message;
        }
    }

    const Facts after = FactsOf(games);
    const std::string bytes = ReadAll(games);
    if (c.revised) {
        EXPECT_NE(bytes.find("[Event \"Two, revised\"]"), std::string::npos) << bytes;
        EXPECT_NE(bytes.find("[Event \"One\"]"), std::string::npos);
        EXPECT_NE(bytes.find("[Event \"Three\"]"), std::string::npos);
    } else if (c.between) {
        // The other program's file is left as that program wrote it.
        EXPECT_EQ(bytes.find("revised"), std::string::npos) << bytes;
        EXPECT_NE(bytes, kGames);
    } else if (after.exists) {
        EXPECT_EQ(bytes, kGames);
    }
    if (after.exists) {
        if (c.inode == Inode::Kept) {
            EXPECT_EQ(after.inode, before.inode);
        }
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode);
    }
    EXPECT_FALSE(scene.LeftOvers(platform::DirectoryOf(games)));
    EXPECT_FALSE(scene.LeftOvers(platform::DirectoryOf(opened)));
}

// The file of the unprivileged user the permission cases run as.
void GiveToRunner(const std::string& path) {
    if (!RunningAsRoot()) return;
    const User u = Nobody();
    ASSERT_EQ(::chown(path.c_str(), u.uid, u.gid), 0);
}

TEST(RevisionFileKindsTest, EachKindOfFileIsRevisedOrRefusedAsItShouldBe) {
    const std::vector<Case> cases = {
        {"a plain file", RunAs::Me,
         [](Scene& s, std::string& games) { return games = s.File("games.pgn", 0640); },
         nullptr, true, Inode::Any, {}},
        {"a symbolic link: the file it names is revised and the link stays", RunAs::Me,
         [](Scene& s, std::string& games) {
             s.Dir("real", 0755);
             games = s.File("real/games.pgn", 0644);
             EXPECT_EQ(::symlink("real/games.pgn", s.Path("link.pgn").c_str()), 0);
             return s.Path("link.pgn");
         },
         nullptr, true, Inode::Any, {}},
        {"a symbolic link to a symbolic link", RunAs::Me,
         [](Scene& s, std::string& games) {
             s.Dir("real", 0755);
             games = s.File("real/games.pgn", 0600);
             EXPECT_EQ(::symlink(games.c_str(), s.Path("inner.pgn").c_str()), 0);
             EXPECT_EQ(::symlink("inner.pgn", s.Path("outer.pgn").c_str()), 0);
             return s.Path("outer.pgn");
         },
         nullptr, true, Inode::Any, {}},
        {"a file with two names (hard links)", RunAs::Me,
         [](Scene& s, std::string& games) {
             games = s.File("games.pgn", 0644);
             EXPECT_EQ(::link(games.c_str(), s.Path("other.pgn").c_str()), 0);
             return games;
         },
         nullptr, true, Inode::Kept, {}},
        {"mode 0444", RunAs::Me,
         [](Scene& s, std::string& games) { return games = s.File("games.pgn", 0444); },
         nullptr, false, Inode::Kept, {"the file is read-only. The file is unchanged."}},
        {"mode 0444, an unprivileged user's own file", RunAs::Unprivileged,
         [](Scene& s, std::string& games) {
             games = s.File("games.pgn", 0444);
             GiveToRunner(games);
             return games;
         },
         nullptr, false, Inode::Kept, {"the file is read-only. The file is unchanged."}},
        {"a read-only directory", RunAs::Unprivileged,
         [](Scene& s, std::string& games) {
             const std::string d = s.Dir("locked", 0755);
             games = s.File("locked/games.pgn", 0644);
             GiveToRunner(games);
             GiveToRunner(d);
             ::chmod(d.c_str(), 0555);
             return games;
         },
         nullptr, false, Inode::Kept,
         {"cannot create", std::strerror(EACCES), "The file is unchanged."}},
        {"overwritten with the same size and times (cp -p)", RunAs::Me,
         [](Scene& s, std::string& games) { return games = s.File("games.pgn", 0644); },
         OverwriteKeepingTimes, false, Inode::Kept,
         {"changed since it was indexed", "The file is unchanged."}},
        {"replaced by a file of the same size and times (rsync -a, tar x)", RunAs::Me,
         [](Scene& s, std::string& games) { return games = s.File("games.pgn", 0644); },
         ReplaceKeepingTimes, false, Inode::Any,
         {"changed since it was indexed", "The file is unchanged."}},
        {"deleted while open", RunAs::Me,
         [](Scene& s, std::string& games) { return games = s.File("games.pgn", 0644); },
         [](const std::string& games) { ::unlink(games.c_str()); }, false, Inode::Any,
         {"no longer there", "deleted or renamed", "Nothing was written."}},
    };
    for (const Case& c : cases) RunCase(c);
}

// A file of another owner keeps its owner: root gives the new file the owner, and a user who
// may write the file but not give files away writes into it instead.
TEST(RevisionFileKindsTest, AnotherOwnersFileKeepsItsOwner) {
    if (!RunningAsRoot()) {
        GTEST_SKIP() << "making files of another owner needs root, and these tests run as "
                     << ::geteuid();
    }
    const std::vector<Case> cases = {
        {"an unprivileged user's file revised by root", RunAs::Me,
         [](Scene& s, std::string& games) {
             games = s.File("games.pgn", 0664);
             GiveToRunner(games);
             return games;
         },
         nullptr, true, Inode::Any, {}},
        {"root's world-writable file revised by an unprivileged user", RunAs::Unprivileged,
         [](Scene& s, std::string& games) {
             s.Dir("shared", 0777);
             return games = s.File("shared/games.pgn", 0666);
         },
         nullptr, true, Inode::Kept, {}},
    };
    for (const Case& c : cases) RunCase(c);
}

// An access control list that gives the group only reading, a named user reading and writing,
// and a mask of rw-: its mode bits read 0664, though the group may not write.
std::string GroupReadsMaskRw() {
    std::string acl;
    // Little-endian numbers of `bytes` bytes, as the kernel keeps them.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // the version of the format
    struct Entry {
        unsigned tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {
        {0x01, 6, 0xFFFFFFFF},  // the owner: rw-
        {0x02, 6, 4242},        // user 4242: rw-
        {0x04, 4, 0xFFFFFFFF},  // the group: r--
        {0x10, 6, 0xFFFFFFFF},  // the mask: rw-
        {0x20, 4, 0xFFFFFFFF},  // others: r--
    };
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[512];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// The rename path gives the new file the old one's access control list and other extended
// attributes, so nobody gains or loses a right; where the new file refuses them the file is
// written in place, which keeps them.
TEST(RevisionFileKindsTest, AccessControlListAndAttributesAreKept) {
    class RefusingAttributes final : public pgn_test::SteppedRevisionIo {
        int Before(const char* step) override {
            return std::string_view(step) == "attributes" ? ENOTSUP : 0;
        }
    };
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the new file refuses them" : "the new file takes them");
        pgn_test::ScratchDir dir;
        const std::string path = dir.Write("games.pgn", kGames);
        const std::string acl = GroupReadsMaskRw();
        if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
            GTEST_SKIP() << "the file system of " << path
                         << " keeps no access control lists: " << std::strerror(errno);
        }
        ASSERT_EQ(::setxattr(path.c_str(), "user.origin", "club", 4, 0), 0) << std::strerror(errno);
        const Facts before = FactsOf(path);
        ASSERT_EQ(before.mode, 0664u);

        platform::ByteFile file;
        platform::RecordFile index;
        const pgn::IndexResult indexed = pgn::IndexPgnFile(path, file, dir.PathOf("index"), index);
        ASSERT_TRUE(indexed.ok) << indexed.message;
        pgn::RevisionRequest request = pgn::RevisionRequestFor(path, file, index, indexed, 2);
        request.game = pgn::EnteredGame(pgn::GameHeader{}, "1. d4 d5 2. c4 *");
        RefusingAttributes refusing;
        const pgn::RevisionResult r =
            refused ? pgn::RevisePgnFile(request, refusing) : pgn::RevisePgnFile(request);
        ASSERT_TRUE(r.ok) << r.message;

        const Facts after = FactsOf(path);
        EXPECT_NE(ReadAll(path), kGames);
        EXPECT_EQ(after.inode == before.inode, refused);  // renamed, or written in place
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
        EXPECT_EQ(Attribute(path, "user.origin"), "club");
        EXPECT_FALSE(Exists(r.names.tempPath));
        EXPECT_FALSE(Exists(r.names.backupPath));
    }
}

}  // namespace
