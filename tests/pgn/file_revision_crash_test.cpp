// The revision of a multi-game file killed with SIGKILL after every one of its file steps in
// turn, for each way of keeping the old content: afterwards the PGN file, or its .BAK file,
// holds every game byte for byte, and the file opens again (it indexes, every game loads) and
// can be revised once more.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
#include "pgn/unfinished_backup.h"
#include "pgn_test_files.h"
#include "stepped_revision_io.h"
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

// The real operations, each counted as one step of the crash run once it is made.
class KillingIo final : public pgn_test::SteppedRevisionIo {
private:
    void After(const char* step) override { crash_test::CountStep(step); }
};

// The three ways a revision keeps the old content until the new one is complete.
enum class Way { SecondName, Copy, InPlace };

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
                          platform::RevisionIo& io) {
    Opened p;
    p.indexed = pgn::IndexPgnFile(pgnPath, p.file, indexDir + "/index-1", p.index);
    if (!p.indexed.ok) return 10;
    pgn::RevisionRequest request = pgn::RevisionRequestFor(pgnPath, p.file, p.index, p.indexed, kRevisedGame);
    request.game = pgn::EnteredGame(NewHeader(), "1. f3 e5 2. g4 {a blunder} Qh4# 0-1");
    request.copyChunkSize = 100;  // several writes for each copied piece
    const pgn::RevisionResult result = pgn::RevisePgnFile(request, io);
    if (!result.ok) {
        crash_test::NoteToParent("failed: " + result.message);
        return 11;
    }
    Opened again;
    again.indexed = pgn::IndexPgnFile(pgnPath, again.file, indexDir + "/index-2", again.index);
    if (!again.indexed.ok) return 12;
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
            pgn::LoadGame(p.file, p.index, g, buffers, store);
        EXPECT_TRUE(loaded.ok) << "game " << g;
        EXPECT_TRUE(loaded.messages.empty()) << "game " << g << ": " << loaded.messages.front();
        EXPECT_GT(loaded.replay.LastPly, 1) << "game " << g;
    }
}

std::uint64_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

class RevisionKillTest : public ::testing::TestWithParam<Way> {};

TEST_P(RevisionKillTest, KilledAfterEveryStepNothingIsLostAndTheFileOpens) {
    const Way way = GetParam();
    pgn_test::ScratchDir dir;
    const std::string pgnPath = dir.PathOf("games.pgn");
    const std::string otherName = dir.PathOf("other.pgn");
    const pgn::RevisionNames names = pgn::RevisionFileNames(pgnPath);
    auto reset = [&] {
        for (const std::string& path : {pgnPath, otherName, names.tempPath, names.backupPath}) {
            ::unlink(path.c_str());
        }
        dir.Write("games.pgn", kGames);
        // In place: the file has a second name, which must go on naming it.
        if (way == Way::InPlace) {
            ASSERT_EQ(::link(pgnPath.c_str(), otherName.c_str()), 0);
        }
    };
    auto revise = [&] {
        KillingIo io;
        io.linkUnsupported = way == Way::Copy;
        return ReviseAsTheWindowDoes(pgnPath, dir.PathOf(""), io);
    };

    // The file as a revision that is not disturbed leaves it.
    reset();
    ASSERT_EQ(revise(), 0);
    const std::string revised = ReadAll(pgnPath);
    ASSERT_NE(revised, kGames);
    EXPECT_FALSE(Exists(names.backupPath));

    int kills = 0;
    int halfWritten = 0;  // kills that left the file neither old nor new
    bool finished = false;
    for (int n = 1; n < 1000 && !finished; ++n) {
        reset();
        const std::uint64_t inode = InodeOf(pgnPath);
        const crash_test::ChildRun run = crash_test::RunKilledAfter(n, revise);
        SCOPED_TRACE("kill after step " + std::to_string(n) + ": " + run.notes);
        if (run.exited) {
            ASSERT_EQ(run.exitCode, 0);
            finished = true;
        } else {
            ASSERT_TRUE(run.killed);
            ++kills;
        }
        const std::string now = ReadAll(pgnPath);
        if (way == Way::InPlace) {
            EXPECT_EQ(InodeOf(pgnPath), inode);
            EXPECT_EQ(InodeOf(otherName), inode);
        }
        // The PGN name holds the old games, or the complete new file (its backup not yet
        // removed, or gone); written into in place it may hold anything, and then the backup
        // holds every old byte.
        const bool complete = now == kGames || now == revised;
        if (!complete) ++halfWritten;
        if (!complete || (now == revised && Exists(names.backupPath))) {
            ASSERT_EQ(ReadAll(names.backupPath), kGames);
            ASSERT_TRUE(complete || way == Way::InPlace);
        }
        if (finished) {
            EXPECT_FALSE(Exists(names.backupPath));
            EXPECT_FALSE(Exists(names.tempPath));
        }
        // In place a backup is only ever a complete copy.
        if (way == Way::InPlace && Exists(names.backupPath)) {
            ASSERT_EQ(ReadAll(names.backupPath), kGames);
        }
        if (Exists(names.backupPath) && ReadAll(names.backupPath) != now) {
            // Restarted, the program never replaces a backup that differs from the file: it
            // may be the only complete copy.
            const std::string left = ReadAll(names.backupPath);
            platform::PosixRevisionIo io;
            const int refused = ReviseAsTheWindowDoes(pgnPath, dir.PathOf(""), io);
            EXPECT_TRUE(refused == 10 || refused == 11) << refused;
            EXPECT_EQ(ReadAll(names.backupPath), left);
            EXPECT_EQ(ReadAll(pgnPath), now);
            // Opened again, the file says so.
            Opened seen;
            seen.indexed =
                pgn::IndexPgnFile(pgnPath, seen.file, dir.PathOf("index-seen"), seen.index);
            EXPECT_NE(pgn::UnfinishedBackupNotice(pgnPath, seen.file).find(names.backupPath),
                      std::string::npos);
            if (way == Way::InPlace && seen.indexed.ok) {
                // With its second name gone the file is revised by a rename: that way keeps
                // the backup too.
                ASSERT_EQ(::unlink(otherName.c_str()), 0);
                EXPECT_EQ(ReviseAsTheWindowDoes(pgnPath, dir.PathOf(""), io), 11);
                EXPECT_EQ(ReadAll(names.backupPath), left);
                EXPECT_EQ(ReadAll(pgnPath), now);
                ASSERT_EQ(::link(pgnPath.c_str(), otherName.c_str()), 0);
            }
            // The user puts the old games back into the file and removes the backup.
            if (!complete) dir.Write("games.pgn", kGames);
            ASSERT_EQ(::unlink(names.backupPath.c_str()), 0);
        }
        // A restarted program opens the file, whatever the kill left beside it, and revises
        // it again.
        ExpectOpens(pgnPath, dir.PathOf("index-restart"));
        {
            // Nothing a kill leaves beside the file once it is whole again is worth a word.
            Opened seen;
            seen.indexed = pgn::IndexPgnFile(pgnPath, seen.file, dir.PathOf("index-seen"), seen.index);
            EXPECT_EQ(pgn::UnfinishedBackupNotice(pgnPath, seen.file), "");
        }
        platform::PosixRevisionIo io;
        ASSERT_EQ(ReviseAsTheWindowDoes(pgnPath, dir.PathOf(""), io), 0);
        EXPECT_EQ(ReadAll(pgnPath), revised);
        EXPECT_FALSE(Exists(names.tempPath));
        EXPECT_FALSE(Exists(names.backupPath));
        if (way == Way::InPlace) {
            EXPECT_EQ(ReadAll(otherName), revised);
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, 10);
    // In place the kills must also have met the file half written.
    EXPECT_EQ(halfWritten > 0, way == Way::InPlace) << halfWritten;
    std::cout << "[          ] revision killed " << kills << " times, nothing lost\n";
}

INSTANTIATE_TEST_SUITE_P(Backup, RevisionKillTest,
                         ::testing::Values(Way::SecondName, Way::Copy, Way::InPlace),
                         [](const auto& info) {
                             return info.param == Way::SecondName ? "BySecondName"
                                    : info.param == Way::Copy     ? "ByCopy"
                                                                  : "InPlace";
                         });

}  // namespace
