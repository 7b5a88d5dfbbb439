// The revision of a multi-game file killed with SIGKILL after every one of its file steps in
// turn: afterwards the PGN file, or its .BAK file, holds every game byte for byte, and the file
// opens again (it indexes, every game loads) and can be revised once more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/crash_run.h"
#include "pgn/file_revision.h"
#include "pgn/game_index.h"
#include "pgn/game_loader.h"
#include "pgn_test_files.h"
#include "position/position_record.h"

namespace {


std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Five games with comments and uneven blank lines between them, in CR LF line ends.
const std::string kGames = pgn_test::WithLineEnds(
    "[Event \"One\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n"
    "1. e4 {the king's pawn} e5 2. Nf3 Nc6 *\n\n"
    "[Event \"Two\"]\n[White \"C\"]\n[Black \"D\"]\n[Result \"1-0\"]\n\n"
    "1. d4 d5 2. c4 e6 3. Nc3 {a long comment that goes on and on past the end of the line and "
    "then some more} Nf6 1-0\n\n\n"
    "[Event \"Three\"]\n[White \"E\"]\n[Black \"F\"]\n[Result \"0-1\"]\n\n"
    "1. f3 e5 2. g4 Qh4# 0-1\n\n"
    "[Event \"Four\"]\n[White \"G\"]\n[Black \"H\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. c4 c5 2. Nc3 Nc6 {symmetry} 1/2-1/2\n\n"
    "[Event \"Five\"]\n[White \"I\"]\n[Black \"J\"]\n[Result \"*\"]\n\n"
    "1. Nf3 d5 2. g3 *\n",
    "\r\n");

constexpr std::int64_t kRevisedGame = 3;

// The real operations, each counted as one step of the crash run; a file system without
// second names can be stood in for, so that the backup is made by a copy.
class KillingIo final : public pgn::RevisionIo {
public:
    explicit KillingIo(bool linkUnsupported) : linkUnsupported_(linkUnsupported) {}

    int Stat(const std::string& path, pgn::FileInfo& info) override {
        return Step("stat", real_.Stat(path, info));
    }
    int CreateNew(const std::string& path, unsigned mode, int& handle) override {
        return Step("create", real_.CreateNew(path, mode, handle));
    }
    int Write(int handle, std::string_view bytes) override {
        return Step("write", real_.Write(handle, bytes));
    }
    int Sync(int handle) override { return Step("sync", real_.Sync(handle)); }
    int Close(int handle) override { return Step("close", real_.Close(handle)); }
    int Link(const std::string& from, const std::string& to) override {
        return Step("link", linkUnsupported_ ? EPERM : real_.Link(from, to));
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Step("rename", real_.Rename(from, to));
    }
    int Remove(const std::string& path) override { return Step("remove", real_.Remove(path)); }
    int SyncDirectory(const std::string& directory) override {
        return Step("syncdir", real_.SyncDirectory(directory));
    }

private:
    static int Step(const char* name, int result) {
        crash_test::CountStep(name);
        return result;
    }
    pgn::PosixRevisionIo real_;
    bool linkUnsupported_;
};

pgn::GameHeader NewHeader() {
    pgn::GameHeader h;
    h.Event = "Three, revised";
    h.Site = "Here";
    h.Date = "2025.03.04";
    h.Round = "2";
    h.White = "E";
    h.Black = "F";
    h.Result = pgn::ResultOption::BlackWins;
    return h;
}

struct Opened {
    platform::ByteFile file;
    platform::RecordFile index;
    pgn::IndexResult indexed;
};

// What the window does for Revise PGN File: revise, index the new file, remove the backup.
// Returns 0 when all of it worked.
int ReviseAsTheWindowDoes(const std::string& pgnPath, const std::string& indexDir,
                          pgn::RevisionIo& io) {
    Opened p;
    p.indexed = pgn::IndexPgnFile(pgnPath, p.file, indexDir + "/index-1", p.index);
    if (!p.indexed.ok) return 10;
    pgn::RevisionRequest request;
    request.pgnPath = pgnPath;
    request.pgnFile = &p.file;
    request.index = &p.index;
    request.lineEnding = p.indexed.lineEnding;
    request.indexedStamp = p.indexed.stamp;
    request.gameCount = p.indexed.gameCount;
    request.gameNumber = kRevisedGame;
    request.header = NewHeader();
    request.movetext = "1. f3 e5 2. g4 {a blunder} Qh4# 0-1";
    request.copyChunkSize = 100;  // several writes for each copied piece
    const pgn::RevisionResult result = pgn::RevisePgnFile(request, io);
    if (!result.ok) {
        crash_test::NoteToParent("failed: " + result.message);
        return 11;
    }
    Opened again;
    again.indexed = pgn::IndexPgnFile(pgnPath, again.file, indexDir + "/index-2", again.index);
    if (!again.indexed.ok) return 12;
    crash_test::NoteToParent("indexed");
    if (!pgn::FinishRevision(result.names, io).empty()) return 13;
    return 0;
}

// The file opens as after a restart: it indexes to five games and every game loads without
// a message.
void ExpectOpens(const std::string& pgnPath, const std::string& indexPath) {
    Opened p;
    p.indexed = pgn::IndexPgnFile(pgnPath, p.file, indexPath, p.index);
    ASSERT_TRUE(p.indexed.ok) << p.indexed.message;
    ASSERT_EQ(p.indexed.gameCount, 5);
    for (std::int64_t g = 1; g <= p.indexed.gameCount; ++g) {
        position::PositionBuffers buffers;
        pgn::MemoryPositionStore store;
        const pgn::LoadedGame loaded =
            pgn::LoadGame(p.file, p.indexed.lineEnding, p.index, g, buffers, store);
        EXPECT_TRUE(loaded.ok) << "game " << g;
        EXPECT_TRUE(loaded.messages.empty()) << "game " << g << ": " << loaded.messages.front();
        EXPECT_GT(loaded.replay.LastPly, 1) << "game " << g;
    }
}

class RevisionKillTest : public ::testing::TestWithParam<bool> {};

TEST_P(RevisionKillTest, KilledAfterEveryStepNothingIsLostAndTheFileOpens) {
    const bool linkUnsupported = GetParam();
    pgn_test::ScratchDir dir;
    const std::string pgnPath = dir.PathOf("games.pgn");
    const pgn::RevisionNames names = pgn::RevisionFileNames(pgnPath);
    auto reset = [&] {
        dir.Write("games.pgn", kGames);
        ::unlink(names.tempPath.c_str());
        ::unlink(names.backupPath.c_str());
    };

    // The file as a revision that is not disturbed leaves it.
    reset();
    {
        KillingIo io(linkUnsupported);
        ASSERT_EQ(ReviseAsTheWindowDoes(pgnPath, dir.PathOf(""), io), 0);
    }
    const std::string revised = ReadAll(pgnPath);
    ASSERT_NE(revised, kGames);

    int kills = 0;
    bool finished = false;
    for (int n = 1; n < 1000 && !finished; ++n) {
        reset();
        const crash_test::ChildRun run = crash_test::RunKilledAfter(n, [&] {
            KillingIo io(linkUnsupported);
            return ReviseAsTheWindowDoes(pgnPath, dir.PathOf(""), io);
        });
        SCOPED_TRACE("kill after step " + std::to_string(n) + ": " + run.notes);
        if (run.exited) {
            ASSERT_EQ(run.exitCode, 0);
            finished = true;
        } else {
            ASSERT_TRUE(run.killed);
            ++kills;
        }
        const std::string now = ReadAll(pgnPath);
        if (now != kGames) {
            // Only once the new file is complete does it carry the PGN name, and the old
            // content then stays in the backup until the new file has been indexed.
            ASSERT_EQ(now, revised);
            if (!run.Noted("indexed")) {
                EXPECT_EQ(ReadAll(names.backupPath), kGames);
            }
        }
        if (finished) {
            EXPECT_FALSE(Exists(names.backupPath));
            EXPECT_FALSE(Exists(names.tempPath));
        }
        // A restarted program opens the file, whatever the kill left beside it, and revises
        // it again.
        ExpectOpens(pgnPath, dir.PathOf("index-restart"));
        pgn::PosixRevisionIo io;
        ASSERT_EQ(ReviseAsTheWindowDoes(pgnPath, dir.PathOf(""), io), 0);
        EXPECT_EQ(ReadAll(pgnPath), revised);
        EXPECT_FALSE(Exists(names.tempPath));
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, 10);
    std::cout << "[          ] revision killed " << kills << " times, nothing lost\n";
}

INSTANTIATE_TEST_SUITE_P(Backup, RevisionKillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ByCopy" : "BySecondName"; });

}  // namespace
