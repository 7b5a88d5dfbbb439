#include "export/multiple_export.h"

#include <gtest/gtest.h>


#include "export/game_batch.h"
#include "export/pgn_record_text.h"
#include "platform/file_status.h"
#include "tests/corpus_support.h"
#include "tests/export/export_test_files.h"
#include "tests/pgn/game_reading.h"

namespace exporting {
namespace {

using export_test::IndexedFile;

constexpr std::string_view kThreeGames =
    "[Event \"Club\"]\n[Site \"Here\"]\n[Date \"1995.03.01\"]\n[Round \"1\"]\n"
    "[White \"Morrow, J.\"]\n[Black \"Smith\"]\n[Result \"1-0\"]\n[ECO \"B33\"]\n"
    "\n1. e4 c5 2. Nf3 Nc6 1-0\n\n"
    "[Event \"Club\"]\n[White \"Jones\"]\n[Black \"Brown\"]\n[Result \"0-1\"]\n"
    "\n1. d4 d5 0-1\n\n\n"
    "[Event \"Club\"]\n[White \"Brown\"]\n[Black \"morrow\"]\n[Result \"1/2-1/2\"]\n"
    "[WhiteElo \"2400\"]\n[Annotator \"x\"]\n"
    "\n1. c4 {English}\ne5 1/2-1/2\n";

// What games 1 and 3 become in the export file: every line in the PGN file's own line end (LF
// here), the tags the boxes do not show after theirs, two empty lines after each game.
constexpr std::string_view kGamesOneAndThree =
    "[Event \"Club\"]\n[Site \"Here\"]\n[Date \"1995.03.01\"]\n[Round \"1\"]\n"
    "[White \"Morrow, J.\"]\n[Black \"Smith\"]\n[Result \"1-0\"]\n[ECO \"B33\"]\n"
    "\n1. e4 c5 2. Nf3 Nc6 1-0\n\n\n"
    "[Event \"Club\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n"
    "[White \"Brown\"]\n[Black \"morrow\"]\n[Result \"1/2-1/2\"]\n[WhiteElo \"2400\"]\n"
    "[Annotator \"x\"]\n"
    "\n1. c4 {English}\ne5 1/2-1/2\n\n\n";

SelectionCriteria PlayerMorr() {
    SelectionCriteria c;
    c.PlayerOn = true;
    c.PlayerName = "MORR";
    return c;
}

MultipleExportOptions EveryGame() {
    MultipleExportOptions o;
    o.lineEnding = pgn::kLineEndingLf;
    o.progressInterval = std::chrono::milliseconds(0);
    return o;
}

TEST(ExportMultiple, AppendsTheMatchingGamesByteForByte) {
    IndexedFile f(kThreeGames);
    const std::string out = f.Write("out.pgn", "old content\r\n");
    std::vector<BatchProgress> seen;
    MultipleExportOptions o = EveryGame();
    o.progress = [&](const BatchProgress& p) { seen.push_back(p); return true; };

    MultipleExportResult r = ExportMultiple("  " + out + " ", PlayerMorr(), f.pgnFile, f.index, o);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.exported, 2);
    EXPECT_EQ(ExportCounterText(r.exported), " 2");
    EXPECT_EQ(r.lastGame, 3);
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(f.Read(out), "old content\r\n" + std::string(kGamesOneAndThree));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].gameNumber, 3);
    EXPECT_EQ(seen[2].gameCount, 3);
    EXPECT_EQ(seen[2].exported, 1);  // game 3 is tested after the report

    // A second run appends the same records again.
    r = ExportMultiple(out, PlayerMorr(), f.pgnFile, f.index, o);
    EXPECT_EQ(f.Read(out), "old content\r\n" + std::string(kGamesOneAndThree) + std::string(kGamesOneAndThree));
}

TEST(ExportMultiple, EveryGameWhenNoCriterionIsOnAndTheSameWithTheReplay) {
    IndexedFile f(kThreeGames);
    MultipleExportResult all = ExportMultiple(f.PathOf("all.pgn"), SelectionCriteria{}, f.pgnFile, f.index, EveryGame());
    EXPECT_EQ(all.exported, 3);
    // A length criterion that every game meets needs the replay; the output is the same.
    SelectionCriteria longEnough;
    longEnough.PlyOn = true;
    longEnough.PlyLow = 3;
    MultipleExportResult replayed = ExportMultiple(f.PathOf("replayed.pgn"), longEnough, f.pgnFile, f.index, EveryGame());
    EXPECT_EQ(replayed.exported, 3);
    EXPECT_EQ(f.Read(f.PathOf("all.pgn")), f.Read(f.PathOf("replayed.pgn")));
    // Game 2 has 3 positions, the others more.
    SelectionCriteria shortGames;
    shortGames.PlyOn = true;
    shortGames.PlyHigh = 3;  // games 2 and 3 have two half-moves, game 1 four
    EXPECT_EQ(ExportMultiple(f.PathOf("short.pgn"), shortGames, f.pgnFile, f.index, EveryGame()).exported, 2);
    shortGames.PlyHigh = 4;
    shortGames.PlyLow = 4;
    EXPECT_EQ(ExportMultiple(f.PathOf("none.pgn"), shortGames, f.pgnFile, f.index, EveryGame()).exported, 0);
}

// Variations, nested, with comments, NAGs and a "(" inside a comment, reach the export file
// as the PGN file holds them, also when the criteria replay the game.
TEST(ExportMultiple, VariationsAreWrittenUnchanged) {
    constexpr std::string_view kMovetext =
        "1. e4 e5 (1... c5 {Sicilian (open)} 2. Nf3 (2. c3 $1 d5) d6) (1... e6)\n"
        "2. Nf3 Nc6 *\n";
    const std::string game = "[Event \"Lines\"]\n[Result \"*\"]\n\n" + std::string(kMovetext);
    IndexedFile f(game);
    SelectionCriteria replayed;
    replayed.PlyOn = true;
    replayed.PlyLow = 2;
    MultipleExportResult r =
        ExportMultiple(f.PathOf("out.pgn"), replayed, f.pgnFile, f.index, EveryGame());
    EXPECT_EQ(r.exported, 1);
    EXPECT_NE(f.Read(f.PathOf("out.pgn")).find("\n\n" + std::string(kMovetext)), std::string::npos)
        << f.Read(f.PathOf("out.pgn"));
}

// Games whose comments span lines (a blank line, lines that look like a tag, an escape line
// or a ";" comment inside one, one left open at the end of the file) are exported twice into
// one file, which reads back as those games twice: the same moves and comment texts, no game
// more and none taken into a comment.
TEST(ExportMultiple, CommentsAcrossLinesReadBackAsTheSameGames) {
    IndexedFile f(
        test_files::ReadAll(std::string(ANNOTRIX_FIXTURES) + "/comments_across_lines.pgn"));
    const std::vector<std::vector<std::string>> original =
        game_reading::ReadEveryGame(f.path, f.PathOf("original.idx"));
    ASSERT_EQ(original.size(), 3u);
    const std::string out = f.PathOf("out.pgn");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(
            ExportMultiple(out, SelectionCriteria{}, f.pgnFile, f.index, EveryGame()).exported, 3);
    }
    std::vector<std::vector<std::string>> twice = original;
    twice.insert(twice.end(), original.begin(), original.end());
    EXPECT_EQ(game_reading::ReadEveryGame(out, f.PathOf("out.idx")), twice) << f.Read(out);
}

TEST(ExportMultiple, ExportFileThatCannotBeOpened) {
    IndexedFile f(kThreeGames);
    struct Case {
        std::string name;
    } cases[] = {{f.PathOf("")}, {f.PathOf("no/such/dir.pgn")}, {"   "}};
    for (const Case& c : cases) {
        MultipleExportResult r = ExportMultiple(c.name, SelectionCriteria{}, f.pgnFile, f.index, EveryGame());
        EXPECT_FALSE(r.opened) << c.name;
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.lastGame, 0);  // no game was loaded
        EXPECT_EQ(r.message, ExportFileName(c.name) + " is not a valid file");
    }
}

TEST(ExportMultiple, TheNameKeepsItsLetterCase) {
    IndexedFile f(kThreeGames);
    const std::string lower = f.Write("out.pgn", "");
    const std::string upper = f.PathOf("OUT.pgn");
    ExportMultiple(upper, PlayerMorr(), f.pgnFile, f.index, EveryGame());
    EXPECT_EQ(f.Read(lower), "");
    EXPECT_EQ(f.Read(upper), kGamesOneAndThree);
}

TEST(ExportMultiple, CancelStopsAfterTheGameBeingLoadedAndKeepsTheWholeGamesWritten) {
    IndexedFile f(kThreeGames);
    const std::string out = f.PathOf("out.pgn");
    MultipleExportOptions o = EveryGame();
    o.progress = [](const BatchProgress& p) { return p.gameNumber < 3; };
    MultipleExportResult r = ExportMultiple(out, PlayerMorr(), f.pgnFile, f.index, o);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.exported, 1);
    EXPECT_EQ(r.lastGame, 3);  // loaded, not tested
    std::string first(kGamesOneAndThree.substr(0, kGamesOneAndThree.find("[Event", 1)));
    EXPECT_EQ(f.Read(out), first);
}

// An output that accepts `capacity` bytes, then fails like a full disk; it keeps what a real
// file would hold, part of the failed write included.
class FullDisk : public platform::AppendOutput {
public:
    FullDisk(std::string initial, std::size_t capacity) : data(std::move(initial)), capacity_(capacity) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(data.size()); }
    bool Append(std::string_view bytes) override {
        std::size_t room = capacity_ > data.size() ? capacity_ - data.size() : 0;
        data.append(bytes.substr(0, room));
        if (bytes.size() > room) { error_ = "No space left on device"; return false; }
        return true;
    }
    bool Sync() override { return !failSync || (error_ = "Input/output error", false); }
    bool TruncateTo(std::int64_t size) override {
        if (failTruncate) { error_ = "Operation not permitted"; return false; }
        data.resize(static_cast<std::size_t>(size));
        return true;
    }
    const std::string& LastError() const override { return error_; }

    std::string data;
    bool failSync = false;
    bool failTruncate = false;

private:
    std::size_t capacity_;
    std::string error_;
};

TEST(ExportMultiple, AWriteFailureCutsTheFileBackToItsLastWholeGame) {
    IndexedFile f(kThreeGames);
    const std::string firstRecord(kGamesOneAndThree.substr(0, kGamesOneAndThree.find("[Event", 1)));
    MultipleExportOptions o = EveryGame();
    o.pieceSize = 1;  // every record written on its own

    // Room for the old content, game 1 and half of game 3.
    FullDisk disk("old\r\n", 5 + firstRecord.size() + 40);
    MultipleExportResult r = ExportMultipleTo(disk, "out.pgn", PlayerMorr(), f.pgnFile, f.index, o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.exported, 1);
    EXPECT_EQ(disk.data, "old\r\n" + firstRecord);
    EXPECT_EQ(r.message, "Export to out.pgn failed: No space left on device. 1 game was written.");

    // Gathering records into one piece: a failure drops the whole piece.
    FullDisk small("old\r\n", 20);
    r = ExportMultipleTo(small, "out.pgn", PlayerMorr(), f.pgnFile, f.index,
                         EveryGame());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.exported, 0);
    EXPECT_EQ(small.data, "old\r\n");
    EXPECT_EQ(r.message, "Export to out.pgn failed: No space left on device. 0 games were written.");

    // When even the cut fails, the message says so.
    FullDisk stuck("", 10);
    stuck.failTruncate = true;
    r = ExportMultipleTo(stuck, "out.pgn", PlayerMorr(), f.pgnFile, f.index, o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be cut back"), std::string::npos) << r.message;

    // A failing flush to disk is not reported as done.
    FullDisk unsynced("", 1 << 20);
    unsynced.failSync = true;
    r = ExportMultipleTo(unsynced, "out.pgn", PlayerMorr(), f.pgnFile, f.index, o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Export to out.pgn failed: Input/output error. 2 games were written.");
}

TEST(ExportMultiple, AFullDiskDevice) {
    if (!platform::PathExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    IndexedFile f(kThreeGames);
    // Not a regular file: it could not be cut back after a failure, so it is refused.
    MultipleExportResult r = ExportMultiple("/dev/full", PlayerMorr(), f.pgnFile, f.index, EveryGame());
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.message, "/dev/full is not a valid file");
}

TEST(ExportMultiple, ScoreErrorsDoNotStopTheBatchAndAreSummedUp) {
    std::string text;
    for (int g = 1; g <= 8; ++g) {
        text += "[White \"P" + std::to_string(g) + "\"]\n\n";
        // Games 2, 4, 5, 6, 7 and 8 have an impossible move after 1. e4 e5.
        text += (g == 1 || g == 3) ? "1. e4 e5 2. Nf3 *\n\n" : "1. e4 e5 2. Ke3 *\n\n";
    }
    IndexedFile f(text);
    SelectionCriteria c;
    c.PlyOn = true;
    c.PlyLow = 3;  // tested on the positions replayed: 3 for the broken games
    MultipleExportResult r = ExportMultiple(f.PathOf("out.pgn"), c, f.pgnFile, f.index, EveryGame());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.exported, 8);
    EXPECT_EQ(r.scoreErrors, 6);
    EXPECT_EQ(r.scoreErrorGames, (std::vector<std::int64_t>{2, 4, 5, 6, 7}));
    EXPECT_EQ(r.scoreErrorSummary, "6 games had errors in their game scores: games 2, 4, 5, 6, 7, ...");
    EXPECT_EQ(ScoreErrorSummary(2, {4, 9}), "2 games had errors in their game scores: games 4, 9.");
    c.PlyLow = 4;
    r = ExportMultiple(f.PathOf("out2.pgn"), c, f.pgnFile, f.index, EveryGame());
    EXPECT_EQ(r.exported, 2);
    EXPECT_EQ(ScoreErrorSummary(1, {3}), "1 game had an error in its game score: game 3.");
    EXPECT_EQ(ScoreErrorSummary(0, {}), "");
}

TEST(ExportMultiple, AFileChangedSinceItWasIndexedStopsWithAMessage) {
    IndexedFile f(kThreeGames);
    // Cut the file after game 1: games 2 and 3 are no longer where the index says.
    f.Write("games.pgn", kThreeGames.substr(0, kThreeGames.find("[Event", 1)));
    MultipleExportResult r = ExportMultiple(f.PathOf("out.pgn"), SelectionCriteria{}, f.pgnFile, f.index, EveryGame());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.exported, 1);
    EXPECT_NE(r.message.find("has changed since it was indexed"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("1 game was written"), std::string::npos) << r.message;
}

TEST(ExportMultiple, CorpusFileByPlayerAndColourAgainstAPlainCount) {
    ANNOTRIX_REQUIRE_CORPUS();
    IndexedFile f(export_test::CorpusFile("Carlsen.pgn"), true);
    ASSERT_GT(f.indexed.gameCount, 100);
    // Count the games with Carlsen as White straight from the tag lines; a Carlsen on both
    // sides (the file has one such game) counts as Black.
    std::string text = f.Read(f.path);
    std::int64_t expected = 0;
    for (std::size_t at = text.find("[Event "); at != std::string::npos;) {
        std::size_t next = text.find("\n[Event ", at + 1);
        std::string game = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        bool white = game.find("[White \"Carlsen") != std::string::npos;
        bool black = game.find("[Black \"Carlsen") != std::string::npos;
        if (white && !black) ++expected;
        at = next == std::string::npos ? next : next + 1;
    }
    ASSERT_GT(expected, 10);
    SelectionCriteria c;
    c.PlayerOn = true;
    c.PlayerName = "CARLSEN";
    c.Colour = PlayerColour::WhiteOnly;
    const std::string out = f.PathOf("carlsen.pgn");
    MultipleExportResult r = ExportMultiple(out, c, f.pgnFile, f.index,
                                            EveryGame());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.exported, expected);
    // The export reads back as the same number of games, every one with Carlsen as White.
    IndexedFile back(out, true);
    EXPECT_EQ(back.indexed.gameCount, expected);
    MultipleExportResult again = ExportMultiple(f.PathOf("again.pgn"), c, back.pgnFile, back.index, EveryGame());
    EXPECT_EQ(again.exported, expected);
}

TEST(MultipleExportRecord, EveryLineEndsInTheFilesLineEnd) {
    pgn::GameHeader h;
    h.White = "A";
    h.Result = pgn::ResultOption::Draw;
    h.FileTags = {{"Annotator", "B"}};
    const std::string moves = "1. e4 e5\r\n2. Nf3 1/2-1/2\r\n";
    struct Case {
        pgn::PgnLineEnding ending;
        const char* lineEnd;
    };
    for (const Case& c : {Case{pgn::kLineEndingLf, "\n"}, Case{pgn::kLineEndingCr, "\r"},
                          Case{pgn::kLineEndingCrLf, "\r\n"}, Case{pgn::kLineEndingNone, "\r\n"}}) {
        const std::string e = c.lineEnd;
        EXPECT_EQ(MultipleExportRecord(h, moves, c.ending),
                  "[Event \"\"]" + e + "[Site \"\"]" + e + "[Date \"\"]" + e + "[Round \"\"]" + e +
                      "[White \"A\"]" + e + "[Black \"\"]" + e + "[Result \"1/2-1/2\"]" + e +
                      "[Annotator \"B\"]" + e + e + "1. e4 e5" + e + "2. Nf3 1/2-1/2" + e + e + e)
            << c.ending;
    }
}

}  // namespace
}  // namespace exporting
