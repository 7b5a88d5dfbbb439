// Revise PGN File on a small file system that is full: the user is told which file could not
// be written and why, the PGN file is left byte for byte, no .TMP or .BAK file is left, and
// once there is room the same revision goes through.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "../platform/small_disk.h"
#include "pgn/file_revision.h"
#include "pgn/game_index.h"

namespace {

std::string ManyGames(int count) {
    std::string text;
    for (int g = 1; g <= count; ++g) {
        text += "[Event \"Game " + std::to_string(g) + "\"]\n[White \"W\"]\n[Black \"B\"]\n\n"
                "1. e4 e5 2. Nf3 Nc6 3. Bb5 {the Spanish} a6 4. Ba4 Nf6 5. O-O Be7 *\n\n";
    }
    return text;
}

// The real operations, except that the file system cannot give a file a second name, so the
// backup is a copy.
class NoLinksIo final : public pgn::RevisionIo {
public:
    int Stat(const std::string& p, pgn::FileInfo& i) override { return real_.Stat(p, i); }
    int CreateNew(const std::string& p, unsigned m, int& h) override { return real_.CreateNew(p, m, h); }
    int Write(int h, std::string_view b) override { return real_.Write(h, b); }
    int Sync(int h) override { return real_.Sync(h); }
    int Close(int h) override { return real_.Close(h); }
    int Link(const std::string&, const std::string&) override { return EPERM; }
    int Rename(const std::string& f, const std::string& t) override { return real_.Rename(f, t); }
    int Remove(const std::string& p) override { return real_.Remove(p); }
    int SyncDirectory(const std::string& d) override { return real_.SyncDirectory(d); }

private:
    pgn::PosixRevisionIo real_;
};

pgn::RevisionResult ReviseGame(const std::string& path, const std::string& indexPath,
                               pgn::RevisionIo& io) {
    platform::ByteFile file;
    platform::RecordFile index;
    const pgn::IndexResult indexed = pgn::IndexPgnFile(path, file, indexPath, index);
    EXPECT_TRUE(indexed.ok) << indexed.message;
    pgn::RevisionRequest request;
    request.pgnPath = path;
    request.pgnFile = &file;
    request.index = &index;
    request.lineEnding = indexed.lineEnding;
    request.indexedStamp = indexed.stamp;
    request.gameCount = indexed.gameCount;
    request.gameNumber = 10;
    request.header.Event = "Revised";
    request.movetext = "1. d4 d5 *";
    request.copyChunkSize = 4096;
    return pgn::RevisePgnFile(request, io);
}

TEST(RevisionDiskFullTest, NothingIsLostAndTheUserIsTold) {
    const std::string games = ManyGames(200);
    ASSERT_GT(games.size(), 16u * 1024);
    for (const bool byCopy : {false, true}) {
        SCOPED_TRACE(byCopy ? "backup by copy" : "backup by second name");
        disk_test::SmallDisk disk(256 * 1024);
        REQUIRE_SMALL_DISK(disk);
        const std::string path = disk.Write("games.pgn", games);
        const pgn::RevisionNames names = pgn::RevisionFileNames(path);
        pgn::PosixRevisionIo posix;
        NoLinksIo noLinks;
        pgn::RevisionIo& io = byCopy ? static_cast<pgn::RevisionIo&>(noLinks) : posix;
        // The index lives elsewhere: only the revision's own files meet the full disk.
        platform::TempDir elsewhere;
        std::string error;
        ASSERT_TRUE(elsewhere.Create(error)) << error;

        // No room for the new file; room for the new file but not for a copy as backup.
        const auto fileBytes = static_cast<std::int64_t>(games.size());
        std::vector<std::int64_t> leaves = {0, fileBytes / 2};
        if (byCopy) leaves.push_back(fileBytes + 4096);
        for (const std::int64_t leave : leaves) {
            SCOPED_TRACE("free bytes left: " + std::to_string(leave));
            disk.Unfill();
            disk.FillLeaving(leave);
            const pgn::RevisionResult r = ReviseGame(path, elsewhere.FilePath("index"), io);
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
            EXPECT_NE(r.message.find(std::strerror(ENOSPC)), std::string::npos) << r.message;
            EXPECT_TRUE(disk_test::ReadFile(path) == games);
            EXPECT_FALSE(disk_test::FileExists(names.tempPath));
            EXPECT_FALSE(disk_test::FileExists(names.backupPath));
        }

        disk.Unfill();
        const pgn::RevisionResult r = ReviseGame(path, elsewhere.FilePath("index"), io);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_NE(disk_test::ReadFile(path), games);
        EXPECT_TRUE(disk_test::ReadFile(names.backupPath) == games);
    }
}

}  // namespace
