// The explorer's reads of the file itself: a scan for one position at any depth, counted as the
// index counts, and the games that meet the Find criteria.
#include "export/opening_scan.h"

#include <gtest/gtest.h>

#include "export/opening_cache.h"
#include "pgn/fen.h"
#include "position/position_key.h"
#include "tests/export/export_test_files.h"

namespace {

using exporting::ExplorerAnswer;

// Twenty-one rounds of knights out and back are 84 plies that end where they began.
std::string Shuffle(int rounds, int& moveNumber) {
    std::string text;
    for (int i = 0; i < rounds; ++i) {
        text += std::to_string(moveNumber++) + ". Nf3 Nf6 ";
        text += std::to_string(moveNumber++) + ". Ng1 Ng8 ";
    }
    return text;
}

std::string Game(const char* white, const char* result, const char* elo, int rounds,
                 const std::string& tail) {
    int n = 1;
    std::string moves = Shuffle(rounds, n);
    // The tail's move numbers follow on from the shuffle's.
    std::string numbered;
    bool whiteMove = true;
    std::size_t at = 0;
    while (at < tail.size()) {
        std::size_t end = tail.find(' ', at);
        if (end == std::string::npos) end = tail.size();
        if (whiteMove) numbered += std::to_string(n++) + ". ";
        numbered += tail.substr(at, end - at) + " ";
        whiteMove = !whiteMove;
        at = end + 1;
    }
    return std::string("[Event \"E\"]\n[Date \"2020.01.01\"]\n[White \"") + white +
           "\"]\n[Black \"B\"]\n[Result \"" + result + "\"]\n[WhiteElo \"" + elo +
           "\"]\n[BlackElo \"2000\"]\n\n" + moves + numbered + result + "\n\n";
}

// Game 1 reaches 1. e4 e5 2. Nf3 at ply 3, game 2 at ply 87, past the index's depth; game 3
// comes to that position twice (Nc6 the first time) and then to 1. e4 d5 ... only far out;
// game 4 never reaches it; game 5 reaches it near the start and stops on a move that cannot
// be played.
std::string Fixture() {
    return Game("A", "1-0", "2400", 0, "e4 e5 Nf3 Nc6") +
           Game("B", "0-1", "2600", 21, "e4 e5 Nf3 Nf6") +
           Game("C", "1/2-1/2", "-", 21, "e4 e5 Nf3 Nc6 Ng1 Nb8 Nf3 Nf6") +
           Game("D", "1-0", "2500", 0, "d4 d5") + Game("E", "*", "2100", 0, "e4 e5 Nf3 Ke6") +
           Game("F", "1-0", "2200", 22, "e4 d5");
}

constexpr const char* kAfterNf3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";
constexpr const char* kAfterD5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2";
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kAfterKnight = "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1";
constexpr const char* kAfterKnights = "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2";
constexpr const char* kAfterD4 = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1";

position::PositionKey KeyOf(const char* fen) {
    pgn::FenReadResult r = pgn::ReadStartFen(fen);
    EXPECT_TRUE(r.ok) << fen;
    return position::KeyOfPosition(r.position);
}

class OpeningScanTest : public ::testing::Test {
  protected:
    ExplorerAnswer Scan(const char* fen, const exporting::GameFilter& filter = {}) {
        auto games = exporting::ScanGamesForPosition(file_.pgnFile, file_.index, KeyOf(fen),
                                                     {.threads = 3, .progress = {}});
        EXPECT_TRUE(games.ok) << games.message;
        return exporting::CountScannedGames(games.value, 0, 0, filter);
    }
    ExplorerAnswer Ask(const char* fen) {
        if (!index_.IsOpen()) {
            auto opened = exporting::OpenOpeningIndex(
                file_.PathOf("cache"), file_.PathOf("fallback.idx"), file_.pgnFile, file_.index, index_);
            EXPECT_TRUE(opened.ok) << opened.message;
        }
        auto r = index_.Query(KeyOf(fen));
        EXPECT_TRUE(r.ok) << r.message;
        return r.value;
    }
    export_test::IndexedFile file_{Fixture()};
    exporting::OpeningIndex index_;
};

std::string Table(const ExplorerAnswer& a) {
    std::string text;
    for (const auto& m : a.moves) {
        text += (m.endedHere ? std::string("(ended)") : m.san) + " " + std::to_string(m.games) +
                " " + std::to_string(m.whiteWins) + "/" + std::to_string(m.draws) + "/" +
                std::to_string(m.blackWins) + " " + std::to_string(m.ratingSum) + ":" +
                std::to_string(m.ratingCount) + " " + std::to_string(m.latestYear) + "; ";
    }
    return text;
}

TEST_F(OpeningScanTest, DeepPositionsCountEveryGameOnceWithTheMoveItFirstPlayed) {
    struct Case {
        const char* where;
        const char* fen;
        std::string table;
        std::vector<std::int64_t> games;
    };
    const Case cases[] = {
        // Black moves here, so the rating is Black's (2000 in every game). Game 3's second
        // visit (Nf6) does not count; game 5 stopped here and plays no move of the table.
        {"after 1. e4 e5 2. Nf3", kAfterNf3,
         "Nc6 2 1/1/0 4000:2 2020; Nf6 1 0/0/1 2000:1 2020; ", {1, 2, 3, 5}},
        {"after 1. e4 d5, only at ply 86", kAfterD5, "(ended) 1 1/0/0 2200:1 2020; ", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const ExplorerAnswer scanned = Scan(c.fen);
        EXPECT_TRUE(scanned.found);
        EXPECT_EQ(Table(scanned), c.table);
        EXPECT_EQ(scanned.games, c.games);
        EXPECT_EQ(scanned.gameCount, static_cast<std::int64_t>(c.games.size()));
    }
    // The index, which keeps the first 80 plies, misses the deep games.
    EXPECT_EQ(Ask(kAfterNf3).games, (std::vector<std::int64_t>{1, 5}));
    EXPECT_FALSE(Ask(kAfterD5).found);
    EXPECT_FALSE(Scan("4k3/8/8/8/8/8/8/4K3 w - - 0 1").found);
}

TEST_F(OpeningScanTest, ShallowPositionsAgreeWithTheIndex) {
    // The games that reach these reach them in their first plies, so the index holds them all;
    // the knights' games come back to them many times.
    for (const char* fen : {kStart, kAfterKnight, kAfterKnights, kAfterD4}) {
        SCOPED_TRACE(fen);
        const ExplorerAnswer indexed = Ask(fen);
        const ExplorerAnswer scanned = Scan(fen);
        ASSERT_TRUE(indexed.found);
        EXPECT_EQ(Table(scanned), Table(indexed));
        EXPECT_EQ(scanned.games, indexed.games);
    }
}

TEST_F(OpeningScanTest, AFilterAndAPageOfTheScannedGames) {
    auto games = exporting::ScanGamesForPosition(file_.pgnFile, file_.index, KeyOf(kAfterNf3));
    ASSERT_TRUE(games.ok) << games.message;
    const ExplorerAnswer odd = exporting::CountScannedGames(
        games.value, 0, 0, [](std::int64_t n) { return n % 2 == 1; });
    EXPECT_EQ(Table(odd), "Nc6 2 1/1/0 4000:2 2020; ");
    EXPECT_EQ(odd.games, (std::vector<std::int64_t>{1, 3, 5}));
    const ExplorerAnswer page = exporting::CountScannedGames(games.value, 1, 2);
    EXPECT_EQ(page.gameCount, 4);
    EXPECT_EQ(page.games, (std::vector<std::int64_t>{2, 3}));
}

TEST_F(OpeningScanTest, ProgressCanStopAScanAndAFilter) {
    exporting::OpeningBuildOptions options;
    options.threads = 2;
    options.progressInterval = std::chrono::milliseconds(0);
    int calls = 0;
    options.progress = [&calls](const exporting::OpeningBuildProgress& p) {
        ++calls;
        EXPECT_EQ(p.gameCount, 6);
        return false;
    };
    auto scan = exporting::ScanGamesForPosition(file_.pgnFile, file_.index, KeyOf(kStart), options);
    EXPECT_FALSE(scan.ok);
    EXPECT_EQ(scan.message, exporting::kExplorerScanCancelled);
    exporting::SelectionCriteria criteria;
    auto filter = exporting::MatchGamesToCriteria(file_.pgnFile, file_.index, criteria, options);
    EXPECT_FALSE(filter.ok);
    EXPECT_EQ(filter.message, exporting::kExplorerFilterCancelled);
    EXPECT_EQ(calls, 2);
}

TEST_F(OpeningScanTest, TheGamesThatMeetTheCriteria) {
    exporting::SelectionCriteria whiteWins;
    whiteWins.ResultOn = true;
    whiteWins.Result = exporting::ResultChoice::WhiteWins;
    // A position criterion needs each game replayed: only games 2 and 3 reach the start
    // position again after a move (the start itself is never compared).
    exporting::SelectionCriteria backAtStart;
    backAtStart.PositionOn = true;
    backAtStart.SearchPosition = pgn::ReadStartFen(kStart).position;
    struct Case {
        const char* what;
        const exporting::SelectionCriteria& criteria;
        std::vector<bool> matches;
    };
    const Case cases[] = {
        {"White wins", whiteWins, {true, false, false, true, false, true}},
        {"the start position again", backAtStart, {false, true, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = exporting::MatchGamesToCriteria(file_.pgnFile, file_.index, c.criteria,
                                                 {.threads = 2, .progress = {}});
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.value, c.matches);
    }
}

}  // namespace
