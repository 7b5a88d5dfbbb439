#include "pgn/file_revision.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn/game_text.h"
#include "pgn/pgn_writer.h"
#include "pgn/unfinished_backup.h"
#include "pgn_test_files.h"
#include "stepped_revision_io.h"
#include "tests/corpus_support.h"
#include "tests/test_files.h"

namespace {

using pgn::GameHeader;
using pgn::GameIndexRecord;
using pgn::RevisionRequest;
using pgn::RevisionResult;

using test_files::ReadAll;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string CorpusFile(const std::string& name) {
    return ReadAll(test_corpus::Directory() + "/pgn/" + name);
}

// A PGN file as the window holds it: open, indexed.
struct OpenPgn {
    std::string path;
    platform::ByteFile file;
    platform::RecordFile index;
    pgn::IndexResult indexed;
    std::vector<GameIndexRecord> records;
};

void IndexInto(OpenPgn& pgnFile, const std::string& indexPath, pgn::IndexOptions options = {}) {
    pgnFile.indexed = pgn::IndexPgnFile(pgnFile.path, pgnFile.file, indexPath, pgnFile.index, options);
    ASSERT_TRUE(pgnFile.indexed.ok) << pgnFile.indexed.message;
    pgnFile.records.clear();
    std::string error;
    for (std::int64_t n = 1; n <= pgnFile.indexed.gameCount; ++n) {
        GameIndexRecord r;
        ASSERT_TRUE(pgn::ReadGameIndexRecord(pgnFile.index, n, r, error)) << error;
        pgnFile.records.push_back(r);
    }
}

// The bytes of a file cut at the first byte of each game: piece 0 is what comes before the
// first game, piece k game k with the blank lines after it.
std::vector<std::string> GamePieces(const std::string& bytes, const std::vector<GameIndexRecord>& records) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const GameIndexRecord& r : records) {
        const auto at = static_cast<std::size_t>(r.FirstByte - 1);
        pieces.push_back(bytes.substr(from, at - from));
        from = at;
    }
    pieces.push_back(bytes.substr(from));
    return pieces;
}

GameHeader NewHeader() {
    GameHeader h;
    h.Event = "Revised \"Event\"";
    h.Site = "Here";
    h.Date = "2025.01.02";
    h.Round = "7";
    h.White = "White, W";
    h.Black = "Black, B";
    h.Result = pgn::ResultOption::WhiteWins;
    h.ECO = "C20";
    return h;
}

// The moves box: lines split by CR LF, one of them long enough to be cut.
const std::string kNewMoves =
    "1. e4 {opening} e5 2. Qh5 Nc6\r\n"
    "3. Bc4 Nf6 4. Qxf7# 1-0 and a long tail of words that must be cut somewhere past the "
    "sixty-third character of the line";

RevisionRequest MakeRequest(const OpenPgn& p, std::int64_t game) {
    RevisionRequest r = pgn::RevisionRequestFor(p.path, p.file, p.index, p.indexed, game);
    r.game = pgn::EnteredGame(NewHeader(), kNewMoves);
    return r;
}

// Every line end of `text` is `lineEnd` and nothing else.
bool OnlyLineEnd(const std::string& text, std::string_view lineEnd) {
    std::size_t cr = 0, lf = 0, crlf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') ++cr;
        if (text[i] == '\n') ++lf;
        if (text.compare(i, 2, "\r\n") == 0) ++crlf;
    }
    if (lineEnd == "\r\n") return cr == crlf && lf == crlf && crlf > 0;
    if (lineEnd == "\r") return lf == 0 && cr > 0;
    return cr == 0 && lf > 0;
}

// Revises game `game` of `bytes` and checks the result from the outside: every other game,
// and whatever stands before the first, is unchanged byte for byte; the revised game reads
// back as written and uses only the file's own line end; the backup is gone at the end.
void ReviseAndCheck(const std::string& bytes, std::int64_t game, const std::string& label) {
    SCOPED_TRACE(label + ", game " + std::to_string(game));
    pgn_test::ScratchDir dir;
    OpenPgn before;
    before.path = dir.Write("games.pgn", bytes);
    IndexInto(before, dir.PathOf("ch-pgn.tmp"));
    const std::int64_t games = before.indexed.gameCount;
    ASSERT_GE(games, game);

    RevisionResult result = pgn::RevisePgnFile(MakeRequest(before, game));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.warning.empty()) << result.warning;
    EXPECT_FALSE(Exists(result.names.tempPath));
    EXPECT_FALSE(Exists(result.names.backupPath));  // gone once the new file is on the disk

    OpenPgn after;
    after.path = before.path;
    IndexInto(after, dir.PathOf("ch-pgn2.tmp"));

    const std::string revised = ReadAll(after.path);
    EXPECT_EQ(static_cast<std::int64_t>(revised.size()), result.newSize);
    ASSERT_EQ(after.indexed.gameCount, games);
    EXPECT_EQ(after.indexed.lineEnding, before.indexed.lineEnding);
    const auto oldPieces = GamePieces(bytes, before.records);
    const auto newPieces = GamePieces(revised, after.records);
    ASSERT_EQ(oldPieces.size(), newPieces.size());
    for (std::size_t k = 0; k < oldPieces.size(); ++k) {
        if (static_cast<std::int64_t>(k) == game) continue;
        EXPECT_TRUE(oldPieces[k] == newPieces[k]) << "piece " << k << " changed";
    }
    const std::string& piece = newPieces[static_cast<std::size_t>(game)];
    EXPECT_TRUE(OnlyLineEnd(piece, pgn::LineEndText(before.indexed.lineEnding)));

    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(pgn::ReadGameLines(after.file, after.records[static_cast<std::size_t>(game - 1)], lines, error))
        << error;
    const pgn::GameText text = pgn::SplitGameLines(lines);
    EXPECT_EQ(text.header.Event, "Revised \"Event\"");
    EXPECT_EQ(text.header.ECO, "C20");
    EXPECT_EQ(text.header.Result, pgn::ResultOption::WhiteWins);
    EXPECT_EQ(text.movetext, pgn::WrapMovetext(kNewMoves, "\r\n"));
}

// Five games with indentation, tabs, runs of blank lines and trailing blanks, which a copy
// must keep.
const std::string kFiveGames =
    "\n"
    "[Event \"One\"]\n[White \"A\"]\n\n1. e4 e5 *\n\n\n\n"
    "  [Event \"Two\"]\n\t[White \"B\"]   \n\n   1. d4 d5\n\t2. c4 *\n  \n"
    "[Event \"Three\"]\n\n1. c4 *\n\n"
    "[Event \"Four\"]\n[Black \"D\"]\n\n1. Nf3 {a comment}\n  Nf6 *\n\n"
    "[Event \"Five\"]\n\n1. g3 *\n";

TEST(RevisePgnFileTest, OtherGamesStayByteForByteInEveryLineEnd) {
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        const std::string file = pgn_test::WithLineEnds(kFiveGames, lineEnd);
        const std::string name = lineEnd[0] == '\n' ? "LF" : lineEnd[1] ? "CR LF" : "CR";
        for (int game : {1, 3, 5}) ReviseAndCheck(file, game, name);
        // Without a final line end, and with a DOS end-of-file mark after the last game.
        const std::string noEnd = file.substr(0, file.size() - std::strlen(lineEnd));
        for (int game : {4, 5}) ReviseAndCheck(noEnd, game, name + " without final line end");
        ReviseAndCheck(file + "\x1a", 4, name + " with end-of-file mark");
    }
}

TEST(RevisePgnFileTest, CorpusFilesKeepEveryOtherGame) {
    ANNOTRIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::vector<std::int64_t> games;  // 0 stands for the last game
    };
    const Case cases[] = {
        {"Carlsen.pgn", {1, 3, 1000, 0}},                     // CR LF
        {"twic0920.pgn", {1, 3, 0}},                           // LF
        {"kasparov-deep-blue-1997-cr.pgn", {1, 3, 0}},         // CR alone
        {"FIDE_longest_possible_game.pgn", {1}},               // CR LF, no final line end
        {"uzchesscup-tags-only.pgn", {2, 0}},                  // headers only, no final line end
        {"utf8-bom.pgn", {1, 0}},                              // byte-order mark before game 1
        {"chessbase-empty-line.pgn", {1, 0}},
    };
    for (const Case& c : cases) {
        const std::string bytes = CorpusFile(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        std::int64_t games = 0;
        {
            pgn_test::ScratchDir dir;
            OpenPgn p;
            p.path = dir.Write("count.pgn", bytes);
            IndexInto(p, dir.PathOf("ch-pgn.tmp"));
            games = p.indexed.gameCount;
        }
        for (std::int64_t g : c.games) ReviseAndCheck(bytes, g == 0 ? games : g, c.file);
    }
}

// Games whose moves follow their tags directly, and whose next game's tags follow the moves
// directly, as some tools write them.
const std::string kGamesWithoutBlankLines =
    "[Event \"A\"]\n[White \"X\"]\n1. e4 e5 2. Nf3 *\n[Event \"B\"]\n1. d4 d5 *\n";

TEST(RevisePgnFileTest, UneditedGameWithMovesStraightAfterTheTagsKeepsThem) {
    for (std::int64_t game : {1, 2}) {
        SCOPED_TRACE("game " + std::to_string(game));
        pgn_test::ScratchDir dir;
        OpenPgn p;
        p.path = dir.Write("direct.pgn", kGamesWithoutBlankLines);
        IndexInto(p, dir.PathOf("ch-pgn.tmp"));
        ASSERT_EQ(p.indexed.gameCount, 2);
        auto loaded = [](const OpenPgn& from, std::int64_t n) {
            std::vector<std::string> lines;
            std::string error;
            EXPECT_TRUE(pgn::ReadGameLines(from.file, from.records[static_cast<std::size_t>(n - 1)], lines, error))
                << error;
            return pgn::SplitGameLines(lines);
        };
        const pgn::GameText before = loaded(p, game);
        ASSERT_FALSE(before.movetext.empty());

        // Revised as the window holds it, unedited.
        RevisionRequest request = pgn::RevisionRequestFor(p.path, p.file, p.index, p.indexed, game);
        request.game = pgn::EnteredGame(before.header, before.movetext);
        RevisionResult result = pgn::RevisePgnFile(request);
        ASSERT_TRUE(result.ok) << result.message;

        OpenPgn after;
        after.path = p.path;
        IndexInto(after, dir.PathOf("ch-pgn2.tmp"));
        ASSERT_EQ(after.indexed.gameCount, 2);
        for (std::int64_t n : {1, 2}) {
            const pgn::GameText now = loaded(after, n);
            EXPECT_EQ(now.header.Event, n == 1 ? "A" : "B");
            EXPECT_EQ(now.movetext, n == 1 ? "1. e4 e5 2. Nf3 *\r\n" : "1. d4 d5 *\r\n") << "game " << n;
        }
    }
    for (int game : {1, 2}) ReviseAndCheck(kGamesWithoutBlankLines, game, "no blank lines");
}

TEST(RevisePgnFileTest, ByteOrderMarkStaysAtTheStart) {
    pgn_test::ScratchDir dir;
    OpenPgn p;
    p.path = dir.Write("bom.pgn", "\xEF\xBB\xBF[Event \"x\"]\n\n1. e4 *\n");
    IndexInto(p, dir.PathOf("ch-pgn.tmp"));
    RevisionResult r = pgn::RevisePgnFile(MakeRequest(p, 1));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(ReadAll(p.path).rfind("\xEF\xBB\xBF[Event \"Revised \\\"Event\\\"\"]\n", 0), 0u);
}

TEST(RevisePgnFileTest, GamesAfterAStoppedIndexingAreKept) {
    pgn_test::ScratchDir dir;
    std::string bytes;
    for (int i = 1; i <= 40; ++i) {
        bytes += "[Event \"G" + std::to_string(i) + "\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n";
    }
    OpenPgn p;
    p.path = dir.Write("stopped.pgn", bytes);
    pgn::IndexOptions options;
    options.bufferSize = 64;
    options.progressInterval = std::chrono::milliseconds(0);
    int calls = 0;
    options.progress = [&](const pgn::IndexProgress&) { return ++calls < 10; };
    IndexInto(p, dir.PathOf("ch-pgn.tmp"), options);
    ASSERT_TRUE(p.indexed.stopped);
    ASSERT_GT(p.indexed.gameCount, 0);
    ASSERT_LT(p.indexed.gameCount, 40);

    RevisionResult r = pgn::RevisePgnFile(MakeRequest(p, p.indexed.gameCount));
    ASSERT_TRUE(r.ok) << r.message;
    const std::string revised = ReadAll(p.path);
    const std::size_t nextGame =
        bytes.find("[Event \"G" + std::to_string(p.indexed.gameCount + 1) + "\"]");
    ASSERT_NE(nextGame, std::string::npos);
    // Everything not indexed yet is still there, unchanged, at the end.
    const std::string rest = bytes.substr(nextGame);
    EXPECT_EQ(revised.substr(revised.size() - rest.size()), rest);
}

TEST(RevisePgnFileTest, ChangedFileIsRefusedAndLeftAlone) {
    pgn_test::ScratchDir dir;
    const std::string bytes = pgn_test::WithLineEnds(kFiveGames, "\r\n");
    OpenPgn p;
    p.path = dir.Write("games.pgn", bytes);
    IndexInto(p, dir.PathOf("ch-pgn.tmp"));
    // Another program appends a game after the indexing.
    const std::string grown = bytes + "[Event \"Six\"]\r\n\r\n1. b3 *\r\n";
    dir.Write("games.pgn", grown);
    RevisionResult r = pgn::RevisePgnFile(MakeRequest(p, 3));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(p.path), std::string::npos);
    EXPECT_NE(r.message.find("changed since it was indexed"), std::string::npos) << r.message;
    EXPECT_EQ(ReadAll(p.path), grown);
    EXPECT_FALSE(Exists(r.names.tempPath));
    EXPECT_FALSE(Exists(r.names.backupPath));

    // The same size but another modification time is refused as well.
    OpenPgn q;
    q.path = dir.Write("same.pgn", bytes);
    IndexInto(q, dir.PathOf("ch-pgn2.tmp"));
    struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, q.path.c_str(), times, 0), 0);
    EXPECT_FALSE(pgn::RevisePgnFile(MakeRequest(q, 1)).ok);
    EXPECT_EQ(ReadAll(q.path), bytes);
}

TEST(RevisePgnFileTest, FileNamedLikeItsOwnTemporaryOrBackupIsRefused) {
    pgn_test::ScratchDir dir;
    for (const char* name : {"games.TMP", "games.BAK"}) {
        OpenPgn p;
        p.path = dir.Write(name, kFiveGames);
        IndexInto(p, dir.PathOf("ch-pgn.tmp"));
        RevisionResult r = pgn::RevisePgnFile(MakeRequest(p, 2));
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(ReadAll(p.path), kFiveGames) << name;
    }
    // A second name of the PGN file under its backup or temporary name, as a revision
    // stopped after making the backup leaves it, is only a name: it goes, and the file is
    // revised as the one name it really has.
    for (const char* second : {"linked.BAK", "linked.TMP"}) {
        OpenPgn p;
        p.path = dir.Write("linked.pgn", kFiveGames);
        ::unlink(dir.PathOf("linked.BAK").c_str());
        ASSERT_EQ(::link(p.path.c_str(), dir.PathOf(second).c_str()), 0);
        IndexInto(p, dir.PathOf("ch-pgn.tmp"));
        RevisionResult r = pgn::RevisePgnFile(MakeRequest(p, 2));
        ASSERT_TRUE(r.ok) << second << ": " << r.message;
        EXPECT_NE(ReadAll(p.path), kFiveGames) << second;
        EXPECT_FALSE(Exists(dir.PathOf("linked.BAK"))) << second;
        EXPECT_FALSE(Exists(dir.PathOf("linked.TMP"))) << second;
    }
}

// A backup that only copies the file goes; one that differs may be the only complete copy of
// the games (a revision in place was stopped), so the file is not revised and the backup stays.
TEST(RevisePgnFileTest, OlderBackupIsKeptUnlessItCopiesTheFile) {
    for (const bool sameBytes : {true, false}) {
        SCOPED_TRACE(sameBytes ? "a copy of the file" : "other bytes");
        pgn_test::ScratchDir dir;
        OpenPgn p;
        p.path = dir.Write("games.pgn", kFiveGames);
        ASSERT_EQ(::chmod(p.path.c_str(), 0640), 0);
        const std::string older = sameBytes ? kFiveGames : std::string("an older backup");
        dir.Write("games.BAK", older);
        dir.Write("games.TMP", "a left-over temporary file");
        IndexInto(p, dir.PathOf("ch-pgn.tmp"));
        EXPECT_EQ(pgn::UnfinishedBackupNotice(p.path, p.file).empty(), sameBytes);
        RevisionResult r = pgn::RevisePgnFile(MakeRequest(p, 2));
        if (sameBytes) {
            ASSERT_TRUE(r.ok) << r.message;
            EXPECT_FALSE(Exists(r.names.tempPath));
            EXPECT_FALSE(Exists(r.names.backupPath));
            struct stat st {};
            ASSERT_EQ(::stat(p.path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find("may hold the only complete copy"), std::string::npos)
                << r.message;
            EXPECT_EQ(ReadAll(r.names.backupPath), older);
            EXPECT_EQ(ReadAll(p.path), kFiveGames);
        }
    }
}

TEST(RevisionFileNamesTest, ExtensionOfTheFileNameIsReplaced) {
    struct Case {
        const char* pgn;
        const char* temp;
        const char* backup;
        const char* directory;
    };
    const Case cases[] = {
        {"/pgn/GAMES.PGN", "/pgn/GAMES.TMP", "/pgn/GAMES.BAK", "/pgn"},
        {"games", "games.TMP", "games.BAK", "."},
        {"dir.v2/games", "dir.v2/games.TMP", "dir.v2/games.BAK", "dir.v2"},
        {"a/b.c.pgn", "a/b.c.TMP", "a/b.c.BAK", "a"},
        {"/top.pgn", "/top.TMP", "/top.BAK", "/"},
    };
    for (const Case& c : cases) {
        const pgn::RevisionNames n = pgn::RevisionFileNames(c.pgn);
        EXPECT_EQ(n.tempPath, c.temp);
        EXPECT_EQ(n.backupPath, c.backup);
        EXPECT_EQ(n.directory, c.directory);
    }
}

// The real operations, with one step made to fail (a write that fails half-way with a full
// disk, any other step with an I/O error), or with every step from one on doing nothing, as
// when the program is killed there.
class FaultyIo final : public pgn_test::SteppedRevisionIo {
public:
    enum class Mode { Fail, Crash };
    FaultyIo(int failAt, Mode mode, bool linkUnsupported) : failAt_(failAt), mode_(mode) {
        this->linkUnsupported = linkUnsupported;
    }
    ~FaultyIo() override {
        for (int fd : open_) ::close(fd);
    }

    int CreateNew(const std::string& path, unsigned mode, int& handle) override {
        return Opened(SteppedRevisionIo::CreateNew(path, mode, handle), handle);
    }
    int OpenExisting(const std::string& path, const platform::FileInfo& expected, int& handle) override {
        return Opened(SteppedRevisionIo::OpenExisting(path, expected, handle), handle);
    }
    int Write(int handle, std::string_view bytes) override {
        const bool failing = Failing();
        const int e = SteppedRevisionIo::Write(handle, bytes);
        if (e != 0 && failing) real_.Write(handle, bytes.substr(0, bytes.size() / 2));  // short write
        return e;
    }
    int WriteAt(int handle, std::int64_t offset, std::string_view bytes) override {
        const bool failing = Failing();
        const int e = SteppedRevisionIo::WriteAt(handle, offset, bytes);
        if (e != 0 && failing) real_.WriteAt(handle, offset, bytes.substr(0, bytes.size() / 2));
        return e;
    }
    int Close(int handle) override {
        const int e = SteppedRevisionIo::Close(handle);
        // A failed close still releases the descriptor, except when the program died.
        if (e == 0 || mode_ == Mode::Fail) {
            if (e != 0) real_.Close(handle);
            open_.erase(handle);
        }
        return e;
    }

    int Calls() const { return calls_; }
    const std::string& FailedStep() const { return failedStep_; }
    int FailedErrno() const { return failedErrno_; }

private:
    bool Failing() const { return mode_ == Mode::Fail && calls_ == failAt_; }
    int Opened(int e, int handle) {
        if (e == 0) open_.insert(handle);
        return e;
    }
    int Before(const char* name) override {
        const std::string step = name;
        const int err = step == "create" || step == "rename" || step == "open" ? EACCES
                        : step == "write" || step == "write at"                ? ENOSPC
                                                                               : EIO;
        const int n = calls_++;
        const bool hit = mode_ == Mode::Crash ? (failAt_ >= 0 && n >= failAt_) : n == failAt_;
        if (!hit) return 0;
        if (n == failAt_) {
            failedStep_ = name;
            failedErrno_ = err;
        }
        return err;
    }

    int failAt_;
    Mode mode_;
    int calls_ = 0;
    std::string failedStep_;
    int failedErrno_ = 0;
    std::set<int> open_;
};

struct FaultRun {
    RevisionResult result;
    std::string pgnBytes;
    std::string backupBytes;
    bool backupExists = false;
    bool tempExists = false;
};

// The three ways a revision keeps the old content until the new one is complete.
enum class Way { SecondName, Copy, InPlace };
const Way kWays[] = {Way::SecondName, Way::Copy, Way::InPlace};
const char* WayName(Way way) {
    return way == Way::SecondName ? "backup by second name"
           : way == Way::Copy     ? "backup by copy"
                                  : "in place, the file has a second name";
}

// Writes `bytes` afresh, indexes it and revises game 3 through `io`. In place, the file gets
// a second name (a hard link) first.
FaultRun ReviseWith(const pgn_test::ScratchDir& dir, const std::string& bytes, platform::RevisionIo& io,
                    Way way) {
    OpenPgn p;
    for (const char* name : {"games.pgn", "games.BAK", "games.TMP", "other.pgn"}) {
        ::unlink(dir.PathOf(name).c_str());
    }
    p.path = dir.Write("games.pgn", bytes);
    if (way == Way::InPlace) {
        EXPECT_EQ(::link(p.path.c_str(), dir.PathOf("other.pgn").c_str()), 0);
    }
    IndexInto(p, dir.PathOf("ch-pgn.tmp"));
    RevisionRequest request = MakeRequest(p, 3);
    request.copyChunkSize = 16;  // several writes for each copied piece
    FaultRun run;
    run.result = pgn::RevisePgnFile(request, io);
    run.pgnBytes = ReadAll(p.path);
    run.backupExists = Exists(run.result.names.backupPath);
    run.backupBytes = ReadAll(run.result.names.backupPath);
    run.tempExists = Exists(run.result.names.tempPath);
    if (way == Way::InPlace) {
        EXPECT_EQ(ReadAll(dir.PathOf("other.pgn")), run.pgnBytes);
    }
    return run;
}

TEST(RevisePgnFileTest, EveryFailingStepIsReportedAndLosesNothing) {
    pgn_test::ScratchDir dir;
    const std::string bytes = pgn_test::WithLineEnds(kFiveGames, "\r\n");
    for (Way way : kWays) {
        SCOPED_TRACE(WayName(way));
        const bool linkUnsupported = way == Way::Copy;
        FaultyIo clean(-1, FaultyIo::Mode::Fail, linkUnsupported);
        const FaultRun good = ReviseWith(dir, bytes, clean, way);
        ASSERT_TRUE(good.result.ok) << good.result.message;
        ASSERT_FALSE(good.backupExists);
        const std::string revised = good.pgnBytes;
        ASSERT_NE(revised, bytes);

        std::set<std::string> failedSteps;
        for (int step = 0; step < clean.Calls(); ++step) {
            FaultyIo io(step, FaultyIo::Mode::Fail, linkUnsupported);
            const FaultRun run = ReviseWith(dir, bytes, io, way);
            SCOPED_TRACE("step " + std::to_string(step) + " (" + io.FailedStep() + ")");
            failedSteps.insert(io.FailedStep());
            EXPECT_FALSE(run.tempExists);
            if (run.result.ok) {
                // Only looking for a stale temporary or backup file, flushing the directory or
                // removing the backup at the end may fail without failing the revision; the
                // last two are still reported.
                const std::string& failed = io.FailedStep();
                EXPECT_TRUE(failed == "stat" || failed == "syncdir" || failed == "remove");
                if (failed != "stat") {
                    EXPECT_FALSE(run.result.warning.empty());
                }
                EXPECT_EQ(run.pgnBytes, revised);
                EXPECT_EQ(run.backupExists, failed == "remove");
                if (run.backupExists) {
                    EXPECT_EQ(run.backupBytes, bytes);
                }
                continue;
            }
            EXPECT_NE(run.result.message.find(run.result.names.pgnPath), std::string::npos)
                << run.result.message;
            EXPECT_NE(run.result.message.find(std::strerror(io.FailedErrno())), std::string::npos)
                << run.result.message;
            if (run.pgnBytes == bytes) {
                EXPECT_FALSE(run.backupExists);
                EXPECT_NE(run.result.message.find("The file is unchanged."), std::string::npos)
                    << run.result.message;
            } else {
                // Written into but not put back: the backup has it all and the user is told.
                EXPECT_EQ(way, Way::InPlace);
                EXPECT_EQ(run.backupBytes, bytes);
                EXPECT_NE(run.result.message.find("kept in " + run.result.names.backupPath),
                          std::string::npos)
                    << run.result.message;
            }
        }
        std::vector<const char*> expected = {"create", "write", "sync", "close", "remove"};
        if (way == Way::InPlace) {
            expected.insert(expected.end(), {"open", "write at", "truncate"});
        } else {
            expected.insert(expected.end(), {"owner", "rename"});
        }
        if (way == Way::SecondName) expected.push_back("link");
        for (const char* step : expected) EXPECT_TRUE(failedSteps.count(step)) << step;
    }
}

TEST(RevisePgnFileTest, KilledAtAnyStepTheOldGamesAreUnderOneOfTheNames) {
    pgn_test::ScratchDir dir;
    const std::string bytes = pgn_test::WithLineEnds(kFiveGames, "\n");
    for (Way way : kWays) {
        SCOPED_TRACE(WayName(way));
        const bool linkUnsupported = way == Way::Copy;
        FaultyIo clean(-1, FaultyIo::Mode::Crash, linkUnsupported);
        const std::string revised = ReviseWith(dir, bytes, clean, way).pgnBytes;
        ASSERT_NE(revised, bytes);
        for (int step = 0; step <= clean.Calls(); ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            FaultyIo io(step, FaultyIo::Mode::Crash, linkUnsupported);
            const FaultRun run = ReviseWith(dir, bytes, io, way);
            // The PGN name holds the old file, the complete new one (with the backup not yet
            // removed, or gone), or, written into in place, anything: then the backup holds
            // the old one.
            if (run.pgnBytes == bytes) continue;
            if (run.pgnBytes == revised && !run.backupExists) continue;
            EXPECT_EQ(run.backupBytes, bytes);
            if (run.pgnBytes != revised) {
                EXPECT_EQ(way, Way::InPlace);
            }
        }
    }
}

}  // namespace
