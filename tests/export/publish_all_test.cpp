/*
 * Publishes small indexed PGN files into one text file with two list files beside it, and checks
 * every outcome of such a run: success, refusal, cancel and failure. The PublishAll tests work on
 * real files in an IndexedFile's directory, while the PublishAllTo tests pass FakeOutput objects
 * that can be told to fail at a chosen step. Expected text is built from the same two games
 * throughout, so a change to those games must be carried into the headers and list constants
 * derived from them. The rule behind most checks is that the book is appended to and cut back on
 * failure, while the lists are replaced whole, and only at the end.
 */
#include "export/publish_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/publish_game.h"
#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "platform/file_status.h"
#include "tests/corpus_support.h"
#include "tests/export/export_test_files.h"
#include "tests/export/publish_test_outputs.h"

namespace exporting {
namespace {

using export_test::IndexedFile;
using publish_test::FakeOutput;

// The two games differ on purpose: the first has an ECO code and a rating for White, the second
// has neither, and its movetext is split over two lines with a comment in it. The list constants
// and both header functions below depend on these tags.
constexpr std::string_view kTwoGames =
    "[Event \"Club\"]\n[Site \"Here\"]\n[Date \"1995.03.01\"]\n[Round \"1\"]\n"
    "[White \"Morrow, J.\"]\n[Black \"Smith\"]\n[Result \"1-0\"]\n[ECO \"B33\"]\n[WhiteElo \"2210\"]\n"
    "\n1. e4 c5 2. Nf3 Nc6 1-0\n\n"
    "[Event \"Club\"]\n[White \"Jones\"]\n[Black \"Brown\"]\n[Result \"1/2-1/2\"]\n"
    "\n1. e4 e5 {Open game}\n2. Nf3 Nc6 1/2-1/2\n";

// Round and Result stand in the PGN but are left out here, so the comparison with the published
// file passes only while the published text does not depend on them.
pgn::GameHeader FirstHeader() {
    pgn::GameHeader h;
    h.Event = "Club";
    h.Site = "Here";
    h.Date = "1995.03.01";
    h.White = "Morrow, J.";
    h.WhiteELO = "2210";
    h.Black = "Smith";
    h.ECO = "B33";
    return h;
}

pgn::GameHeader SecondHeader() {
    pgn::GameHeader h;
    h.Event = "Club";
    h.White = "Jones";
    h.Black = "Brown";
    return h;
}

// Neither game has a FEN tag, so both are replayed from the initial position.
position::PositionRecord Initial() {
    position::PositionRecord p;
    position::WriteInitialPosition(p);
    return p;
}

// What the two games add to the publishing file. The movetext is each line of the game
// followed by CR LF, as the moves box holds it.
std::string TwoGamesPublished() {
    std::string first = PublishedGameText(FirstHeader(), "1. e4 c5 2. Nf3 Nc6 1-0\r\n", Initial(), false).text;
    std::string second =
        PublishedGameText(SecondHeader(), "1. e4 e5 {Open game}\r\n2. Nf3 Nc6 1/2-1/2\r\n", Initial(), false).text;
    // The expected text comes from PublishedGameText itself, so a change in its layout could show
    // on both sides of a comparison and go unseen. These two checks against literal text pin the
    // header lines, the missing rating after Smith, and the way a comment gets a line of its own.
    EXPECT_TRUE(first.starts_with(
        "W: Morrow, J. (2210)\r\nB: Smith\r\nClub\r\nHere, 1995.03.01\r\nB33\r\n\r\n1. e4 c5 2. "));
    EXPECT_NE(second.find("\r\n{Open game}\r\n2. Nf3 Nc6 1/2-1/2 \r\n -------- \r\n"), std::string::npos);
    return "Game 1 \r\n" + first + "Game 2 \r\n" + second;
}

// A line is the code, two spaces, the game number, a space and CR LF. Game 2 has no ECO tag, so
// its code is empty and its line begins with the two spaces.
constexpr std::string_view kTwoGamesEco = "B33  1 \r\n  2 \r\n";
// Two lines a game, White before Black, in game order and not sorted by name.
constexpr std::string_view kTwoGamesPlayers = "Morrow, J.  1 \r\nSmith  1 \r\nJones  2 \r\nBrown  2 \r\n";

// Names come back in the order of the array below, so an expected list must be written in that
// order too.
std::vector<std::string> DirectoryNames(const IndexedFile& f) {
    std::vector<std::string> names;
    std::string error;
    for (const char* n : {"NOTES.TXT", "NOTES.OPX", "NOTES.PLX", "NOTES", "notes.txt"}) {
        if (platform::PathExists(f.PathOf(n))) names.push_back(n);
    }
    return names;
}

// A zero interval keeps progress reports from being spaced out in time. The tests rely on a report
// after each game, both to count them and to cancel after the first.
PublishAllOptions EveryGame() {
    PublishAllOptions o;
    o.progressInterval = std::chrono::milliseconds(0);
    return o;
}

TEST(PublishAll, TwoGamesWithTheirListFiles) {
    IndexedFile f(kTwoGames);
    const std::string book = f.Write("NOTES.TXT", "earlier\r\n");
    // The ECO list exists beforehand and the player list does not, so one run covers both
    // replacing a list and creating one.
    f.Write("NOTES.OPX", "old list that is replaced\r\n");
    std::vector<BatchProgress> seen;
    PublishAllOptions o = EveryGame();
    o.progress = [&](const BatchProgress& p) { seen.push_back(p); return true; };

    // The spaces around the name must be trimmed: fileName is compared with the bare path below.
    PublishAllResult r = PublishAll(" " + book + "  ", f.pgnFile, f.index, o);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.message.empty());
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.published, 2);
    EXPECT_EQ(r.lastGame, 2);
    EXPECT_EQ(r.fileName, book);
    EXPECT_EQ(r.lists.eco, f.PathOf("NOTES.OPX"));
    EXPECT_EQ(r.lists.players, f.PathOf("NOTES.PLX"));
    EXPECT_TRUE(r.scoreErrorSummary.empty());

    const std::string published = TwoGamesPublished();
    EXPECT_EQ(f.Read(book), "earlier\r\n" + published);
    EXPECT_EQ(f.Read(r.lists.eco), kTwoGamesEco);
    EXPECT_EQ(f.Read(r.lists.players), kTwoGamesPlayers);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].gameNumber, 2);
    EXPECT_EQ(seen[1].gameCount, 2);
    EXPECT_EQ(seen[1].exported, 2);

    // Again: the text is appended once more, the lists are written anew.
    r = PublishAll(book, f.pgnFile, f.index, o);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(f.Read(book), "earlier\r\n" + published + published);
    EXPECT_EQ(f.Read(r.lists.eco), kTwoGamesEco);
    EXPECT_EQ(f.Read(r.lists.players), kTwoGamesPlayers);
    // No temporary file is left beside them.
    EXPECT_EQ(DirectoryNames(f), (std::vector<std::string>{"NOTES.TXT", "NOTES.OPX", "NOTES.PLX"}));
}

// An extension starts at the last dot after the last slash. So d.x/GAMES has none and gets one
// added, notes.tar.gz loses only .gz, and the empty extension of "book." is replaced without
// doubling the dot.
TEST(ListFileNamesFor, ExtensionOfTheFileNameOnly) {
    struct Case {
        const char* publish;
        const char* players;
        const char* eco;
    };
    const Case cases[] = {
        {"NOTES.TXT", "NOTES.PLX", "NOTES.OPX"},
        {"NOTES", "NOTES.PLX", "NOTES.OPX"},
        {"d.x/GAMES", "d.x/GAMES.PLX", "d.x/GAMES.OPX"},
        {"/tmp/a.b/notes.tar.gz", "/tmp/a.b/notes.tar.PLX", "/tmp/a.b/notes.tar.OPX"},
        {"book.", "book.PLX", "book.OPX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.publish);
        ListFileNames names = ListFileNamesFor(c.publish);
        EXPECT_EQ(names.players, c.players);
        EXPECT_EQ(names.eco, c.eco);
    }
}

TEST(PublishAll, NameWithoutExtensionAndDotInADirectory) {
    IndexedFile f(kTwoGames);
    PublishAllResult r = PublishAll(f.PathOf("NOTES"), f.pgnFile, f.index, EveryGame());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(f.Read(f.PathOf("NOTES")), TwoGamesPublished());
    EXPECT_EQ(f.Read(f.PathOf("NOTES.OPX")), kTwoGamesEco);
    EXPECT_EQ(f.Read(f.PathOf("NOTES.PLX")), kTwoGamesPlayers);

    // The directory has to be made first, as publishing into a missing one is refused.
    ASSERT_EQ(::mkdir(f.PathOf("d.x").c_str(), 0700), 0);
    r = PublishAll(f.PathOf("d.x/GAMES"), f.pgnFile, f.index, EveryGame());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(f.Read(f.PathOf("d.x/GAMES.OPX")), kTwoGamesEco);
    EXPECT_EQ(f.Read(f.PathOf("d.x/GAMES.PLX")), kTwoGamesPlayers);
}

TEST(PublishAll, NamesThatCannotBeUsedTouchNoFile) {
    IndexedFile f(kTwoGames);
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"   ", ""},  // an empty answer just ends the command
        {f.PathOf("missing/notes.txt"), f.PathOf("missing/notes.txt") + " is not a valid file"},
        {f.dir.Path(), f.dir.Path() + " is not a valid file"},
        // Its player list would replace the very file the games go to.
        {f.PathOf("NOTES.PLX"), f.PathOf("NOTES.PLX") + " cannot be published to: its list files " +
                                    f.PathOf("NOTES.PLX") + " and " + f.PathOf("NOTES.OPX") +
                                    " would replace it. Choose a name with another extension."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishAllResult r = PublishAll(c.name, f.pgnFile, f.index, EveryGame());
        EXPECT_FALSE(r.opened);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.lastGame, 0);
        // No case creates a file beforehand, so even an empty NOTES.PLX left by opening the last
        // case's name would show here.
        EXPECT_TRUE(DirectoryNames(f).empty());
    }
}

TEST(PublishAll, ScoreErrorsDoNotStopTheRun) {
    // Games 1 and 4 are sound. In game 2 the king cannot go from e1 to e3 in one move, and game 3
    // has a FEN that cannot be read. All four still count as published; the two bad ones are also
    // counted as score errors.
    IndexedFile f(
        "[White \"A\"]\n\n1. e4 e5 *\n\n"
        "[White \"B\"]\n\n1. e4 {fine so far} e5 2. Ke3 *\n\n"
        "[White \"C\"]\n[SetUp \"1\"]\n[FEN \"not a fen\"]\n\n1. e4 *\n\n"
        "[White \"D\"]\n\n1. d4 *\n");
    PublishAllResult r = PublishAll(f.PathOf("NOTES.TXT"), f.pgnFile, f.index, EveryGame());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.published, 4);
    EXPECT_EQ(r.scoreErrors, 2);
    EXPECT_EQ(r.scoreErrorGames, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(r.scoreErrorSummary, "2 games had errors in their game scores: games 2, 3.");

    const std::string text = f.Read(f.PathOf("NOTES.TXT"));
    const std::size_t second = text.find("Game 2 \r\n");
    const std::size_t third = text.find("Game 3 \r\n");
    const std::size_t fourth = text.find("Game 4 \r\n");
    ASSERT_TRUE(second != std::string::npos && third != std::string::npos && fourth != std::string::npos);
    // Game 2 ends with the replay's message in place of its last moves and final diagram.
    const std::string game2 = text.substr(second, third - second);
    EXPECT_NE(game2.find("{fine so far}\r\n"), std::string::npos);
    // The quoted text starts at e5, the first move after the comment, although the move that
    // cannot be played is 2. Ke3.
    EXPECT_TRUE(game2.ends_with("\r\nError in game score near  e5 2. Ke3 *\r\n\r\n")) << game2;
    // Game 3's position could not be read: its text is the header and the FEN's message.
    const std::string game3 = text.substr(third, fourth - third);
    EXPECT_EQ(game3, std::string("Game 3 \r\nW: C\r\nB: \r\n\r\n") + std::string(pgn::kFenErrorMessage) + "\r\n\r\n");
    EXPECT_TRUE(text.ends_with(" ________ \r\n\r\n\r\n"));
    // Games with score errors are listed like the others. No game has a Black tag, so every second
    // line has an empty name.
    EXPECT_EQ(f.Read(f.PathOf("NOTES.PLX")), "A  1 \r\n  1 \r\nB  2 \r\n  2 \r\nC  3 \r\n  3 \r\nD  4 \r\n  4 \r\n");
}

TEST(PublishAll, CancelKeepsTheGamesPublishedAndListsThemOnly) {
    IndexedFile f(kTwoGames);
    const std::string book = f.Write("NOTES.TXT", "earlier\r\n");
    PublishAllOptions o = EveryGame();
    // The first report comes once game 1 is done, so refusing to go on there keeps that game. A
    // cancel is not a failure: ok stays true and the lists are still written, for game 1 alone.
    o.progress = [](const BatchProgress&) { return false; };
    PublishAllResult r = PublishAll(book, f.pgnFile, f.index, o);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.published, 1);
    EXPECT_EQ(r.lastGame, 1);
    const std::string both = TwoGamesPublished();
    EXPECT_EQ(f.Read(book), "earlier\r\n" + both.substr(0, both.find("Game 2 \r\n")));
    EXPECT_EQ(f.Read(f.PathOf("NOTES.OPX")), "B33  1 \r\n");
    EXPECT_EQ(f.Read(f.PathOf("NOTES.PLX")), "Morrow, J.  1 \r\nSmith  1 \r\n");
}

TEST(PublishAll, FileChangedSinceIndexedUndoesTheRun) {
    IndexedFile f(kTwoGames);
    const std::string book = f.Write("NOTES.TXT", "earlier\r\n");
    // The 60 characters end right after the Round tag, so the first game's moves are gone as well,
    // while the index still describes two games.
    f.Write("games.pgn", std::string(kTwoGames.substr(0, 60)));  // the second game is gone
    PublishAllResult r = PublishAll(book, f.pgnFile, f.index, EveryGame());
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("has changed since it was indexed"), std::string::npos) << r.message;
    EXPECT_TRUE(r.message.ends_with(" Nothing was published; " + book + " keeps its old content.")) << r.message;
    EXPECT_EQ(f.Read(book), "earlier\r\n");
    EXPECT_EQ(DirectoryNames(f), (std::vector<std::string>{"NOTES.TXT"}));
}

// A failing write anywhere leaves all three files as they were.
TEST(PublishAllTo, FailuresUndoTheWholeRun) {
    IndexedFile f(kTwoGames);
    const ListFileNames lists{"NOTES.PLX", "NOTES.OPX"};
    enum class Fail { BookFull, BookSync, PlayersFull, EcoCommit, PlayersCommit };
    struct Case {
        Fail fail;
        std::string message;
    };
    // The ECO list is committed before the player list. When the second commit fails, the first
    // list is already in place and is not restored, which is why only the last message adds that
    // NOTES.OPX was replaced.
    const Case cases[] = {
        {Fail::BookFull, "Publish to NOTES.TXT failed: No space left on device. Nothing was published; "
                         "NOTES.TXT keeps its old content."},
        {Fail::BookSync, "Publish to NOTES.TXT failed: Input/output error. Nothing was published; "
                         "NOTES.TXT keeps its old content."},
        {Fail::PlayersFull, "Publish to NOTES.PLX failed: No space left on device. Nothing was published; "
                            "NOTES.TXT keeps its old content."},
        {Fail::EcoCommit, "Publish to NOTES.OPX failed: Input/output error. Nothing was published; "
                          "NOTES.TXT keeps its old content."},
        {Fail::PlayersCommit, "Publish to NOTES.PLX failed: Input/output error. Nothing was published; "
                              "NOTES.TXT keeps its old content. NOTES.OPX was already replaced."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fail));
        FakeOutput book("earlier\r\n", c.fail == Fail::BookFull ? 400 : std::string::npos);
        FakeOutput eco;
        // The whole player list takes 16 + 11 + 11 + 11 = 49 bytes, so with room for 30 it runs
        // out in the second game's lines. npos sets no limit.
        FakeOutput players({}, c.fail == Fail::PlayersFull ? 30 : std::string::npos);
        book.failSync = c.fail == Fail::BookSync;
        eco.failCommit = c.fail == Fail::EcoCommit;
        players.failCommit = c.fail == Fail::PlayersCommit;
        PublishAllOptions o = EveryGame();
        o.pieceSize = 1;  // every game is written on its own

        PublishAllResult r = PublishAllTo(book, "NOTES.TXT", eco, players, lists, f.pgnFile, f.index, o);
        EXPECT_TRUE(r.opened);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        // Games appended before the failure do not count, since the book is cut back to its old
        // length.
        EXPECT_EQ(r.published, 0);
        EXPECT_EQ(book.content, "earlier\r\n");
        // Both lists are discarded after any failure, even an ECO list that was already committed.
        EXPECT_TRUE(eco.discarded);
        EXPECT_TRUE(players.discarded);
        EXPECT_FALSE(players.committed);
        EXPECT_EQ(eco.committed, c.fail == Fail::PlayersCommit);
    }

    // The cut back itself fails: the message says so instead of claiming the old content.
    FakeOutput book("earlier\r\n", 400);
    book.failTruncate = true;
    FakeOutput eco, players;
    PublishAllResult r = PublishAllTo(book, "NOTES.TXT", eco, players, lists, f.pgnFile, f.index, EveryGame());
    EXPECT_FALSE(r.ok);
    // Both errors are reported: the write's own first, then the one that stopped the cut back.
    EXPECT_EQ(r.message, "Publish to NOTES.TXT failed: No space left on device. NOTES.TXT could not be "
                         "cut back to its old length: Operation not permitted.");
}

TEST(PublishAllTo, WritesInPiecesAndCommitsTheListsLast) {
    IndexedFile f(kTwoGames);
    FakeOutput book, eco, players;
    PublishAllOptions o = EveryGame();
    o.pieceSize = 1;
    bool committedDuringRun = false;
    // The flag stays set once a report finds either list committed. An early commit would replace
    // an old list even if the run later failed.
    o.progress = [&](const BatchProgress&) {
        committedDuringRun = committedDuringRun || eco.committed || players.committed;
        return true;
    };
    PublishAllResult r = PublishAllTo(book, "NOTES.TXT", eco, players, {"NOTES.PLX", "NOTES.OPX"},
                                      f.pgnFile, f.index, o);
    EXPECT_TRUE(r.ok) << r.message;
    // With a piece size of 1 each game's text fills a piece, so two games make two appends.
    EXPECT_EQ(book.appends, 2);
    EXPECT_EQ(book.content, TwoGamesPublished());
    EXPECT_EQ(eco.content, kTwoGamesEco);
    EXPECT_EQ(players.content, kTwoGamesPlayers);
    EXPECT_TRUE(eco.committed && players.committed);
    EXPECT_FALSE(eco.discarded || players.discarded);
    EXPECT_FALSE(committedDuringRun);
}

// Corpus files: every game gets its section, in order, each ending in two empty lines, and
// the lists hold one and two lines per game.
TEST(PublishAll, CorpusFiles) {
    ANNOTRIX_REQUIRE_CORPUS();
    for (const char* name : {"kasparov-deep-blue-1997.pgn", "notnil-0014-fen-setups.pgn", "crafty06_02.pgn"}) {
        SCOPED_TRACE(name);
        IndexedFile f(export_test::CorpusFile(name), true);
        const std::int64_t games = f.indexed.gameCount;
        ASSERT_GT(games, 1);
        PublishAllResult r = PublishAll(f.PathOf("book.txt"), f.pgnFile, f.index, EveryGame());
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.published, games);
        EXPECT_EQ(r.lastGame, games);

        const std::string text = f.Read(f.PathOf("book.txt"));
        std::size_t at = 0;
        std::int64_t broken = 0;
        for (std::int64_t g = 1; g <= games; ++g) {
            SCOPED_TRACE(g);
            const std::string line = "Game " + std::to_string(g) + " \r\n";
            ASSERT_TRUE(text.compare(at, line.size(), line) == 0);
            std::size_t next = text.size();
            if (g < games) {
                // The search includes the line break before the heading, so the words inside a
                // line of movetext do not match. Adding 2 then leaves that break in the current
                // section and puts the next one exactly at its heading.
                next = text.find("\r\nGame " + std::to_string(g + 1) + " \r\n", at);
                ASSERT_NE(next, std::string::npos);
                next += 2;
            }
            const std::string section = text.substr(at, next - at);
            // A whole game ends with its final diagram and two empty lines; a broken one with
            // the message that stopped it and one empty line.
            if (!section.ends_with(" ________ \r\n\r\n\r\n")) {
                ++broken;
                // A broken section ends with its message and two line breaks, 4 characters.
                // Searching back from size - 5 passes over both: in a section of 100 they start at
                // 96 and 98, the search starts at 95, and it finds the break before the message.
                const std::size_t last = section.rfind("\r\n", section.size() - 5);
                const std::string message = section.substr(last + 2);
                EXPECT_TRUE(message.starts_with("Error in game score near ") ||
                            message.starts_with(pgn::kFenErrorMessage))
                    << message;
            }
            at = next;
        }
        EXPECT_EQ(broken, r.scoreErrors);
        const std::string eco = f.Read(f.PathOf("book.OPX"));
        const std::string players = f.Read(f.PathOf("book.PLX"));
        EXPECT_EQ(std::count(eco.begin(), eco.end(), '\n'), games);
        EXPECT_EQ(std::count(players.begin(), players.end(), '\n'), 2 * games);
        // The last ECO line must carry the last game's number, which the line count alone would
        // not show.
        EXPECT_TRUE(eco.ends_with(" " + std::to_string(games) + " \r\n"));
    }
}

}  // namespace
}  // namespace exporting
