// Revise PGN File on a small file system that is full: the user is told which file could not
// be written and why, the PGN file is left byte for byte, no .TMP or .BAK file is left, and
// once there is room the same revision goes through, whichever way the old content is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "../platform/small_disk.h"
#include "pgn/file_revision.h"
#include "pgn/game_index.h"
#include "stepped_revision_io.h"

namespace {

std::string ManyGames(int count) {
    std::string text;
    for (int g = 1; g <= count; ++g) {
        text += "[Event \"Game " + std::to_string(g) + "\"]\n[White \"W\"]\n[Black \"B\"]\n\n"
                "1. e4 e5 2. Nf3 Nc6 3. Bb5 {the Spanish} a6 4. Ba4 Nf6 5. O-O Be7 *\n\n";
    }
    return text;
}

pgn::RevisionResult ReviseGame(const std::string& path, const std::string& indexPath,
                               platform::RevisionIo& io, const std::string& movetext) {
    platform::ByteFile file;
    platform::RecordFile index;
    const pgn::IndexResult indexed = pgn::IndexPgnFile(path, file, indexPath, index);
    EXPECT_TRUE(indexed.ok) << indexed.message;
    pgn::RevisionRequest request = pgn::RevisionRequestFor(path, file, index, indexed, 10);
    pgn::GameHeader header;
    header.Event = "Revised";
    request.game = pgn::EnteredGame(header, movetext);
    request.copyChunkSize = 4096;
    return pgn::RevisePgnFile(request, io);
}

enum class Way { SecondName, Copy, InPlace };

TEST(RevisionDiskFullTest, NothingIsLostAndTheUserIsTold) {
    const std::string games = ManyGames(200);
    ASSERT_GT(games.size(), 16u * 1024);
    for (const Way way : {Way::SecondName, Way::Copy, Way::InPlace}) {
        SCOPED_TRACE(way == Way::SecondName ? "backup by second name"
                     : way == Way::Copy     ? "backup by copy"
                                            : "in place");
        disk_test::SmallDisk disk(256 * 1024);
        REQUIRE_SMALL_DISK(disk);
        const std::string path = disk.Write("games.pgn", games);
        // In place, the file has a second name, and the new game is far longer than the old.
        std::string movetext = "1. d4 d5 *";
        if (way == Way::InPlace) {
            ASSERT_EQ(::link(path.c_str(), (path + ".other").c_str()), 0);
            movetext = "1. d4 d5 " + std::string(64 * 1024, 'x') + " *";
        }
        const pgn::RevisionNames names = pgn::RevisionFileNames(path);
        pgn_test::SteppedRevisionIo io;
        io.linkUnsupported = way == Way::Copy;
        // The index lives elsewhere: only the revision's own files meet the full disk.
        platform::TempDir elsewhere;
        const platform::Status created = elsewhere.Create();
        ASSERT_TRUE(created.ok) << created.message;

        // No room for the new file (or for the backup copy made first in place); then room
        // for the new file or the backup but not for what comes after it.
        const auto fileBytes = static_cast<std::int64_t>(games.size());
        std::vector<std::int64_t> leaves = {0, fileBytes / 2};
        if (way != Way::SecondName) leaves.push_back(fileBytes + 4096);
        for (const std::int64_t leave : leaves) {
            SCOPED_TRACE("free bytes left: " + std::to_string(leave));
            disk.Unfill();
            disk.FillLeaving(leave);
            const pgn::RevisionResult r = ReviseGame(path, elsewhere.FilePath("index"), io, movetext);
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
            EXPECT_NE(r.message.find(std::strerror(ENOSPC)), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("The file is unchanged."), std::string::npos) << r.message;
            EXPECT_TRUE(disk_test::ReadFile(path) == games);
            EXPECT_FALSE(disk_test::FileExists(names.tempPath));
            EXPECT_FALSE(disk_test::FileExists(names.backupPath));
        }

        disk.Unfill();
        const pgn::RevisionResult r = ReviseGame(path, elsewhere.FilePath("index"), io, movetext);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_NE(disk_test::ReadFile(path), games);
        EXPECT_FALSE(disk_test::FileExists(names.backupPath));
        if (way == Way::InPlace) {
            EXPECT_EQ(disk_test::ReadFile(path + ".other"), disk_test::ReadFile(path));
        }
    }
}

}  // namespace
