/*
 * Checks the path and directory helpers in three steps. Joining, normalizing and splitting paths,
 * like picking drives from a mount table, is tested on fixed strings, so the results do not depend
 * on the machine. Only the last test touches the disk, with a directory that it creates and
 * removes itself.
 */
#include "forms/file_lists_fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace forms {
namespace {

namespace fs = std::filesystem;

TEST(FileListsFsTest, PathsJoinAndNormalize) {
    EXPECT_EQ(JoinPath("/", "game.pgn"), "/game.pgn");  // one slash at the root
    EXPECT_EQ(JoinPath("/home/ann", "game.pgn"), "/home/ann/game.pgn");
    EXPECT_EQ(JoinPath("/home/ann/", "game.pgn"), "/home/ann/game.pgn");

    // The base counts only for relative paths: "/home//ann/" ignores it, while an empty path
    // yields the base itself. Going up from the root stays at the root.
    struct Case {
        const char* path;
        const char* base;
        const char* normal;
    } cases[] = {
        {"/", "/x", "/"},
        {"/home//ann/", "/", "/home/ann"},
        {"/home/ann/../bob/./pgn", "/", "/home/bob/pgn"},
        {"/..", "/", "/"},
        {"pgn", "/home/ann", "/home/ann/pgn"},
        {"..", "/home/ann", "/home"},
        {"", "/home/ann", "/home/ann"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizePath(c.path, c.base), c.normal) << c.path;

    EXPECT_EQ(PathChain("/"), std::vector<std::string>{"/"});
    EXPECT_EQ(PathChain("/home/ann"), (std::vector<std::string>{"/", "/home", "/home/ann"}));
    EXPECT_EQ(PathLeaf("/home/ann"), "ann");
    EXPECT_EQ(PathLeaf("/"), "/");
}

TEST(FileListsFsTest, DrivesAreRootHomeAndMediaMounts) {
    const char* mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
        "/dev/sdc1 /mnt/data ext4 rw 0 0\n"
        "tmpfs /mnt tmpfs rw 0 0\n"
        "/dev/sdd1 /mediaplayer ext4 rw 0 0\n";
    // Root and home come first, then mounts below /media/ or /mnt/. The mount at /mnt itself and
    // the one at /mediaplayer are left out, and the octal escape \040 turns into a space.
    const auto drives = DrivesFrom(mounts, "/home/ann/");
    EXPECT_EQ(drives, (std::vector<std::string>{"/", "/home/ann", "/media/ann/USB STICK",
                                                "/mnt/data"}));
    EXPECT_EQ(DriveOfPath(drives, "/home/ann/pgn"), "/home/ann");
    // A drive must match whole path components. "/home/ann" is a prefix of "/home/annie" as text
    // only, so the root is the answer.
    EXPECT_EQ(DriveOfPath(drives, "/home/annie"), "/");
    EXPECT_EQ(DriveOfPath(drives, "/mnt/data"), "/mnt/data");
    EXPECT_EQ(DrivesFrom("", ""), std::vector<std::string>{"/"});
}

TEST(FileListsFsTest, ReadsSortedNamesAndSurvivesMissingDirectories) {
    // The process id in the name keeps test processes that run at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("fsread-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Openings");
    fs::create_directories(dir / "archive");
    fs::create_directories(dir / ".hidden");
    for (const char* name : {"b.pgn", "A.PGN", "c.txt", ".secret.pgn"}) std::ofstream(dir / name);
    const std::string d = dir.string();

    // Names with a leading dot are left out. Sorting ignores case; by byte value "Openings" would
    // come before "archive".
    EXPECT_EQ(ReadSubdirectories(d), (std::vector<std::string>{"archive", "Openings"}));
    EXPECT_EQ(ReadFiles(d, "*.pgn"), (std::vector<std::string>{"A.PGN", "b.pgn"}));
    EXPECT_EQ(ReadFiles(d, "*.*"), (std::vector<std::string>{"A.PGN", "b.pgn", "c.txt"}));
    EXPECT_TRUE(ReadFiles(d + "/b.pgn", "*.*").empty());  // a file is no directory
    EXPECT_TRUE(ReadFiles(d + "/missing", "*.*").empty());
    EXPECT_TRUE(ReadSubdirectories(d + "/missing").empty());
    // A failed EXPECT does not stop the test, so this cleanup still runs after one.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace forms
