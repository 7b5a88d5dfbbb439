#include "pgn/game_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pgn/fen.h"
#include "pgn/game_index.h"
#include "pgn/position_store.h"
#include "platform/temp_dir.h"
#include "tests/corpus_support.h"

namespace pgn {
namespace {

using position::PositionBuffers;
using position::PositionRecord;

const std::string kCorpus = test_corpus::Directory() + "/pgn/";
const char* const kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::string Fen(const PositionRecord& p) { return PositionToFen(p, 1); }

// A PGN file indexed as the program does, with a position store beside it.
struct Opened {
    platform::TempDir dir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    IndexResult indexed;
    FilePositionStore store;
    PositionBuffers buffers;

    explicit Opened(const std::string& path) {
        std::string error;
        EXPECT_TRUE(dir.Create(error)) << error;
        indexed = IndexPgnFile(path, pgnFile, dir.FilePath("ch-pgn.tmp"), index);
        EXPECT_TRUE(indexed.ok) << indexed.message;
        EXPECT_TRUE(store.Open(dir.FilePath("do-zeza.tmp")));
    }
    LoadedGame Load(std::int64_t n) {
        return LoadGame(pgnFile, index, n, buffers, store);
    }
    std::vector<std::string> Fens(const LoadedGame& game) {
        std::vector<PositionRecord> records;
        EXPECT_TRUE(store.ReadPlies(1, game.replay.LastPly, records));
        std::vector<std::string> fens;
        for (const PositionRecord& r : records) fens.push_back(Fen(r));
        return fens;
    }
};

struct FromLines {
    PositionBuffers buffers;
    MemoryPositionStore store;
    LoadedGame game;
    explicit FromLines(const std::vector<std::string>& lines) {
        game = LoadGameFromLines(lines, buffers, store);
    }
    std::string StoredFen(int ply) {
        PositionRecord p;
        EXPECT_TRUE(store.ReadPly(ply, p));
        return Fen(p);
    }
};

TEST(GameLoader, HeaderAndMovetextFromTheLines) {
    FromLines r({"[Event \"Wch\"]", "[White \"Nepo\"]", "[Result \"1/2-1/2\"]", "", "1. e4 e5",
                 "2. Nf3 {a comment}  ", "   ", "3. Bb5 not read"});
    ASSERT_TRUE(r.game.ok);
    EXPECT_EQ(r.game.header.Event, "Wch");
    EXPECT_EQ(r.game.header.White, "Nepo");
    EXPECT_EQ(r.game.header.Result, ResultOption::Draw);
    // Each movetext line is followed by CR LF; a line of spaces ends the movetext.
    EXPECT_EQ(r.game.movetext, "1. e4 e5\r\n2. Nf3 {a comment}  \r\n");
    EXPECT_EQ(r.game.replay.LastPly, 4);
    EXPECT_EQ(r.game.replay.Comments, (std::vector<CommentIndexEntry>{{4, 18}}));
    EXPECT_TRUE(r.game.messages.empty());
    EXPECT_FALSE(r.game.header.SetupGame);
    EXPECT_EQ(r.StoredFen(1), kStartFen);
}

TEST(GameLoader, StartPositionFromTheFenTag) {
    const std::string fen = "rnbqkbnr/pp2pppp/2p5/3p4/3PP3/5P2/PPP3PP/RNBQKBNR b KQkq - 0 3";
    FromLines setup({"[FEN \"" + fen + "\"]", "[SetUp \"1\"]", "", "3... dxe4 4. fxe4 *"});
    ASSERT_TRUE(setup.game.messages.empty()) << setup.game.messages[0];
    EXPECT_TRUE(setup.game.header.SetupGame);
    EXPECT_EQ(setup.game.header.StartFen, fen);
    EXPECT_EQ(setup.game.replay.LastPly, 3);
    EXPECT_EQ(setup.StoredFen(1), fen);
    EXPECT_EQ(setup.StoredFen(3), "rnbqkbnr/pp2pppp/2p5/8/3PP3/8/PPP3PP/RNBQKBNR b KQkq - 0 4");

    // Without SetUp "1" the FEN is kept but the game starts from the standard position.
    FromLines ignored({"[FEN \"" + fen + "\"]", "[SetUp \"0\"]", "", "1. e4 *"});
    EXPECT_FALSE(ignored.game.header.SetupGame);
    EXPECT_EQ(ignored.game.header.StartFen, fen);
    EXPECT_EQ(ignored.StoredFen(1), kStartFen);
}

TEST(GameLoader, ErroneousFenLeavesOneEmptyPosition) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",  // four fields
        "8/8/8/8/8/8/8/8 w - - 0 1",                           // no kings
        "k7/8/8/8/8/8/8/KK6 w - - 0 1",                        // two White kings
        "k7/8/8/8/8/8/8/K6 w - - 0 1",                         // a rank one square short
        "k8/7/8/8/8/8/8/K7 w - - 0 1",                         // 64 squares, ranks of 9 and 7
        "k7/8/8/8/8/8/8/8/K7 w - - 0 1",                       // nine ranks
        "k7/8/8/8/8/8/8/K7 x - - 0 1",                         // side neither w nor b
        "4k3/8/8/8/8/8/8/4RK2 w - - 0 1",                      // Black, not to move, in check
        "4k3/8/8/8/8/8/8/4K2r b - - 0 1",                      // White, not to move, in check
        "",                                                    // SetUp without a FEN
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        std::vector<std::string> lines = {"[SetUp \"1\"]", "", "1. e4 {c} e5 *"};
        if (*fen) lines.insert(lines.begin(), std::string("[FEN \"") + fen + "\"]");
        FromLines r(lines);
        EXPECT_TRUE(r.game.ok);  // header and movetext are still shown
        EXPECT_TRUE(r.game.fenError);
        EXPECT_EQ(r.game.messages, std::vector<std::string>{"The FEN description in this game is erroneous"});
        EXPECT_EQ(r.game.movetext, "1. e4 {c} e5 *\r\n");
        // Board, buffers and store agree: one empty position, no moves, no comments.
        EXPECT_EQ(r.game.replay.LastPly, 1);
        EXPECT_TRUE(r.game.replay.Comments.empty());
        EXPECT_EQ(r.StoredFen(1), "8/8/8/8/8/8/8/8 w - - 0 1");
        EXPECT_EQ(r.buffers[1], EmptyBoard());
        EXPECT_EQ(r.buffers[2], EmptyBoard());
    }
}

TEST(GameLoader, StartFenDropsRightsAndEnPassantTheBoardCannotHave) {
    struct Case {
        const char* fen;
        const char* stored;
    } cases[] = {
        // Rooks and kings at home keep every right named.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        // No rook on h1, the Black king off e8: only White's queen side stays.
        {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K3 w Qkq - 0 1"},
        // A king off e8 between its two rooks makes KQkq a Chess960 field that keeps them.
        {"r2k3r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "r2k3r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"},
        {"r6r/3k4/8/8/8/8/8/R3K2R b KQkq - 0 1", "r6r/3k4/8/8/8/8/8/R3K2R b KQ - 0 1"},
        // A Black rook on a1 gives White no queen-side right.
        {"4k3/8/8/8/8/8/8/r3K2R w KQ - 0 1", "4k3/8/8/8/8/8/8/r3K2R w K - 0 1"},
        // En passant only on the rank the side not to move skips: 6 for White to move, 3 for
        // Black.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2"},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 2", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 2"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 2", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d5 0 2", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - z6 0 2", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - 6 0 2", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2"},
        // ... and only behind a pawn of the side not to move that can just have passed it:
        // a knight in front of it, no pawn, the skipped square or the start square occupied.
        {"4k3/8/8/3PN3/8/8/8/4K3 w - e6 0 1", "4k3/8/8/3PN3/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/3P4/8/8/8/4K3 w - e6 0 1", "4k3/8/8/3P4/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/4b3/3Pp3/8/8/8/4K3 w - e6 0 1", "4k3/8/4b3/3Pp3/8/8/8/4K3 w - - 0 1"},
        {"4k3/4n3/8/3Pp3/8/8/8/4K3 w - e6 0 1", "4k3/4n3/8/3Pp3/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/3pP3/8/4N3/4K3 b - e3 0 1", "4k3/8/8/8/3pP3/8/4N3/4K3 b - - 0 1"},
        {"4k3/8/8/8/3pp3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/3pp3/8/8/4K3 b - - 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        FromLines r({std::string("[FEN \"") + c.fen + "\"]", "[SetUp \"1\"]", "", "*"});
        EXPECT_FALSE(r.game.fenError);
        EXPECT_EQ(r.StoredFen(1), c.stored);
        EXPECT_EQ(Fen(r.buffers[1]), c.stored);
    }
}

TEST(GameLoader, APawnCannotTakeEnPassantWhatNoPawnPassed) {
    // The knight on e5 is no pawn that has just passed e6: dxe6 is no capture at all.
    FromLines r({"[FEN \"4k3/8/8/3PN3/8/8/8/4K3 w - e6 0 1\"]", "[SetUp \"1\"]", "", "1. dxe6 *"});
    EXPECT_FALSE(r.game.replay.ok);
    EXPECT_EQ(r.game.replay.LastPly, 1);
    EXPECT_EQ(r.StoredFen(1), "4k3/8/8/3PN3/8/8/8/4K3 w - - 0 1");
}

TEST(GameLoader, MoveCountersPastSixteenBits) {
    FromLines r({"[FEN \"4k3/8/8/8/8/8/8/4K2R w - - 32767 40000\"]", "[SetUp \"1\"]", "",
                 "40000. Rh2 Ke7 40001. Rh1 *"});
    ASSERT_TRUE(r.game.replay.ok);
    EXPECT_EQ(r.StoredFen(3), "8/4k3/8/8/8/8/7R/4K3 w - - 32769 40001");
    EXPECT_EQ(r.StoredFen(4), "8/4k3/8/8/8/8/8/4K2R b - - 32770 40001");
}

TEST(GameLoader, CorpusGamesKeepTheirMainLine) {
    ANNOTRIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        int lastPly;  // of game 1
    };
    const Case cases[] = {
        {"calgames_05.pgn", 51},               // variations, NAGs, comments
        {"4ncl_96-97_06.pgn", 40},
        {"notnil-0005-lichess-study.pgn", 42},
        {"break_pgn_0_8_1_a.pgn", 53},         // comments over several lines, "%" inside one
        {"stockfish-learning.pgn", 155},
        {"nepomniachtchi-liren-game1-truncated.pgn", 55},  // cut off after 27... b5
        {"FIDE_longest_possible_game.pgn", 11791},
        {"FIDE_longest_possible_game-oneline.pgn", 11791},  // one movetext line of 81,719 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Opened f(kCorpus + c.file);
        LoadedGame game = f.Load(1);
        ASSERT_TRUE(game.ok);
        EXPECT_TRUE(game.messages.empty()) << game.messages[0];
        EXPECT_EQ(game.replay.LastPly, c.lastPly);
        EXPECT_EQ(game.gameCaption, "Game 1");
    }
}

TEST(GameLoader, EscapeLinesChangeNothing) {
    ANNOTRIX_REQUIRE_CORPUS();
    Opened plain(kCorpus + "molinari-bordais-1979.pgn");
    Opened escaped(kCorpus + "percent-escape.pgn");
    LoadedGame a = plain.Load(1);
    LoadedGame b = escaped.Load(1);
    ASSERT_TRUE(a.messages.empty());
    ASSERT_TRUE(b.messages.empty()) << b.messages[0];
    EXPECT_EQ(b.replay.LastPly, 11);
    EXPECT_EQ(plain.Fens(a), escaped.Fens(b));
    EXPECT_EQ(b.header.Event, "cr");  // the "%" line before the tags is no tag
    EXPECT_EQ(Fen(escaped.buffers[1]), "r1bqkb1r/pp1ppppp/5n2/2p5/2P1P3/2Nn2P1/PP1PNP1P/R1BQKB1R w KQkq - 1 6");
    EXPECT_TRUE(b.replay.SideToMoveInCheck);  // Nd3#
}

// Comments that span lines holding blank lines, bracket remarks and a fake tag keep the game
// whole: every move after them is replayed, and the next game is the file's next game. A
// comment left open at the end of the file ends the last game there, with a message.
TEST(GameLoader, CommentsAcrossLinesKeepTheGameWhole) {
    platform::TempDir files;
    std::string error;
    ASSERT_TRUE(files.Create(error)) << error;
    const std::string path = files.FilePath("spanning.pgn");
    std::ofstream(path, std::ios::binary)
        << "[Event \"A\"]\n\n1. e4 e5 2. Nf3 {\n\nNow Fritz sees it\n[Event \"Fake\"]\n[clk 1:05:23 ] on move 2. Nf3\n"
           "[long-range] Bishop} Nc6 3. Bb5 a6 *\n\n"
           "[Event \"B\"]\n\n1. d4 d5 {never closed\n\n[Event \"C\"]\n\n1. c4 *\n";
    Opened file(path);
    ASSERT_EQ(file.indexed.gameCount, 2);
    const LoadedGame a = file.Load(1);
    EXPECT_TRUE(a.messages.empty()) << a.messages[0];
    EXPECT_EQ(a.header.Event, "A");
    EXPECT_EQ(a.replay.LastPly, 7);
    const LoadedGame b = file.Load(2);
    EXPECT_EQ(b.header.Event, "B");
    EXPECT_EQ(b.replay.LastPly, 3);
    EXPECT_EQ(b.messages, std::vector<std::string>{std::string(kCommentNotClosedMessage)});
}

TEST(GameLoader, LineEndsDoNotMatter) {
    ANNOTRIX_REQUIRE_CORPUS();
    Opened lf(kCorpus + "kasparov-deep-blue-1997.pgn");
    Opened cr(kCorpus + "kasparov-deep-blue-1997-cr.pgn");
    ASSERT_EQ(lf.indexed.gameCount, 6);
    ASSERT_EQ(cr.indexed.gameCount, 6);
    for (int n = 1; n <= 6; ++n) {
        LoadedGame a = lf.Load(n);
        LoadedGame b = cr.Load(n);
        EXPECT_EQ(a.model.Movetext(), b.model.Movetext());
        EXPECT_EQ(lf.Fens(a), cr.Fens(b)) << n;
        // Whatever the file's line ends, the movetext's lines end in CR LF.
        std::size_t lines = 0;
        for (std::size_t at = a.model.Movetext().find("\r\n"); at != std::string::npos; at = a.model.Movetext().find("\r\n", at + 2)) ++lines;
        EXPECT_GT(lines, 0u);
        EXPECT_EQ(static_cast<std::size_t>(std::count(b.model.Movetext().begin(), b.model.Movetext().end(), '\r')), lines);
        EXPECT_EQ(static_cast<std::size_t>(std::count(b.model.Movetext().begin(), b.model.Movetext().end(), '\n')), lines);
    }
}

TEST(GameLoader, CoordinateMovesAreRejected) {
    ANNOTRIX_REQUIRE_CORPUS();
    Opened f(kCorpus + "uci-moves.pgn");
    LoadedGame game = f.Load(1);
    ASSERT_TRUE(game.ok);
    EXPECT_EQ(game.messages, std::vector<std::string>{"Error in game score near g1f3 c7c5 e2e4 d7d6 "});
    EXPECT_EQ(game.replay.LastPly, 1);
}

// Some tools write a game's moves on the line after its last tag, with no blank line
// between, and the next game's tags straight after the moves.
TEST(GameLoader, MovesStraightAfterTheTagsAreRead) {
    struct Case {
        const char* text;
        std::vector<int> lastPlies;  // of each game
        std::string lastFen;         // of game 1
    };
    const Case cases[] = {
        {"[Event \"A\"]\n[White \"X\"]\n1. e4 e5 2. Nf3 *\n\n[Event \"B\"]\n\n1. d4 d5 *\n", {4, 3},
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
        {"[Event \"A\"]\n[White \"X\"]\n1. e4 *\n[Event \"B\"]\n1. d4 d5 *\n", {2, 3},
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::TempDir dir;
        std::string error;
        ASSERT_TRUE(dir.Create(error)) << error;
        const std::string path = dir.FilePath("direct.pgn");
        std::ofstream(path, std::ios::binary) << c.text;
        Opened f(path);
        ASSERT_EQ(f.indexed.gameCount, static_cast<std::int64_t>(c.lastPlies.size()));
        for (std::size_t n = 1; n <= c.lastPlies.size(); ++n) {
            LoadedGame game = f.Load(static_cast<std::int64_t>(n));
            ASSERT_TRUE(game.ok);
            EXPECT_TRUE(game.messages.empty()) << game.messages[0];
            EXPECT_EQ(game.header.Event, n == 1 ? "A" : "B");
            EXPECT_EQ(game.replay.LastPly, c.lastPlies[n - 1]) << "game " << n;
            if (n == 1) {
                EXPECT_EQ(game.header.White, "X");
                EXPECT_EQ(f.Fens(game).back(), c.lastFen);
            }
        }
    }
}

TEST(GameLoader, UnreadableGamesChangeNothing) {
    platform::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.Create(error));
    std::string path = dir.FilePath("two.pgn");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Event \"a\"]\n\n1. e4 e5 *\n\n[Event \"b\"]\n\n1. d4 d5 *\n";
    }
    Opened f(path);
    ASSERT_EQ(f.indexed.gameCount, 2);
    LoadedGame first = f.Load(1);
    ASSERT_TRUE(first.ok);
    PositionBuffers before = f.buffers;

    LoadedGame missing = f.Load(3);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.messages.empty());

    std::filesystem::resize_file(path, 30);  // the file shrank under the program
    LoadedGame shrunk = f.Load(2);
    EXPECT_FALSE(shrunk.ok);
    ASSERT_FALSE(shrunk.messages.empty());
    EXPECT_NE(shrunk.messages[0].find("changed"), std::string::npos) << shrunk.messages[0];
    EXPECT_EQ(f.buffers[1], before[1]);
    EXPECT_EQ(f.buffers[2], before[2]);
    EXPECT_EQ(f.Fens(first).back(), Fen(before[1]));
}

// Every game of a large tournament file replays to its end, and every stored position reads
// back from its own FEN to the same FEN.
TEST(GameLoader, SlowWholeCorpusReplays) {
    ANNOTRIX_REQUIRE_CORPUS();
    std::int64_t games = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        if (entry.path().extension() != ".pgn") continue;
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        Opened f(entry.path().string());
        for (std::int64_t n = 1; n <= f.indexed.gameCount; ++n) {
            LoadedGame game = f.Load(n);
            ASSERT_TRUE(game.ok) << n;
            if (name == "twic0920.pgn" || name == "Carlsen.pgn") {
                EXPECT_TRUE(game.messages.empty()) << "game " << n << ": " << game.messages[0];
            }
            for (const std::string& fen : f.Fens(game)) {
                FenReadResult back = ReadFen(fen, EmptyBoard());
                ASSERT_TRUE(back.ok) << fen;
                ASSERT_EQ(Fen(back.position), fen);
            }
            ++games;
        }
        if (name == "twic0920.pgn") {
            EXPECT_EQ(f.indexed.gameCount, 2245);
        }
    }
    EXPECT_GT(games, 4000);
}

}  // namespace
}  // namespace pgn

namespace pgn {
namespace {

// Showing a game reads the bytes the index says it spans, once: loading every game of a file
// of short games reads the file about once, not a fixed buffer per game.
TEST(GameLoader, LoadingAGameReadsWhatItSpansInOneRead) {
    platform::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.Create(error)) << error;
    const std::string path = dir.FilePath("short.pgn");
    std::string text;
    for (int n = 1; n <= 1000; ++n) {
        text += "[Event \"" + std::to_string(n) + "\"]\r\n\r\n1. e4 e5 2. Nf3 *\r\n\r\n";
        if (n % 10 == 0) text += "\r\n\r\n";  // gaps of their own between some games
    }
    text += "[Event \"last\"]\r\n\r\n1. d4 *";  // no line end at the end of the file
    std::ofstream(path, std::ios::binary) << text;
    Opened file(path);
    ASSERT_EQ(file.indexed.gameCount, 1001);
    const std::int64_t callsBefore = file.pgnFile.ReadCalls(),
                       bytesBefore = file.pgnFile.BytesAsked();
    for (std::int64_t n = 1; n <= 1001; ++n) {
        const LoadedGame game = file.Load(n);
        ASSERT_TRUE(game.messages.empty()) << n << ": " << game.messages.front();
        ASSERT_EQ(game.record.GameNumber, n);
    }
    EXPECT_EQ(file.pgnFile.ReadCalls() - callsBefore, 1001);
    EXPECT_LE(file.pgnFile.BytesAsked() - bytesBefore,
              static_cast<std::int64_t>(text.size()) + 2 * 1001);
    EXPECT_EQ(file.Load(1001).model.Movetext().substr(0, 7), "1. d4 *");
}

}  // namespace
}  // namespace pgn
