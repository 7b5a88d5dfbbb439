// The opening explorer's index: what a file's games add to it, the queries, and the cache file
// that is checked before it is used.
#include "export/opening_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "export/opening_cache.h"
#include "export/opening_index_build.h"
#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "pgn/position_store.h"
#include "platform/staged_file.h"
#include "position/position_key.h"
#include "tests/export/export_test_files.h"

namespace {

using export_test::IndexedFile;
using exporting::ExplorerAnswer;
using exporting::ExplorerMove;

// Game 2 reaches game 1's last position by another order of moves; game 3 comes back to the
// start position and to the position after 1. Nf3; game 4 stops on a move that cannot be played.
constexpr std::string_view kGames =
    "[Event \"A\"]\n[Date \"2001.01.01\"]\n[White \"W1\"]\n[Black \"B1\"]\n[Result \"1-0\"]\n"
    "[WhiteElo \"2500\"]\n[BlackElo \"2400\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n"
    "[Event \"B\"]\n[Date \"1999.??.??\"]\n[White \"W2\"]\n[Black \"B2\"]\n[Result \"0-1\"]\n"
    "[WhiteElo \"2600\"]\n\n1. Nf3 Nc6 2. e4 e5 0-1\n\n"
    "[Event \"C\"]\n[Date \"????.??.??\"]\n[White \"W3\"]\n[Black \"B3\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 1/2-1/2\n\n"
    "[Event \"D\"]\n[Date \"2010.05.05\"]\n[White \"W4\"]\n[Black \"B4\"]\n[Result \"*\"]\n\n"
    "1. e4 e5 2. Qh5 Kxe8 *\n";

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kAfterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
constexpr const char* kAfterNf3 = "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1";
constexpr const char* kFourKnightsish =
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
constexpr const char* kAfterQh5 = "rnbqkbnr/pppp1ppp/8/4p2Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2";
// Reached by game 3 alone (twice), and by game 1 alone.
constexpr const char* kAfterNf3Nf6 = "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2";
constexpr const char* kAfterE4E5Nf3 =
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";

position::PositionKey KeyOf(const char* fen) {
    pgn::FenReadResult r = pgn::ReadStartFen(fen);
    EXPECT_TRUE(r.ok) << fen;
    return position::KeyOfPosition(r.position);
}

struct Line {
    std::string san;
    std::int64_t games, white, draws, black, ratingSum, ratingCount;
    int year;
    bool endedHere = false;
};

void ExpectLines(const ExplorerAnswer& a, const std::vector<Line>& lines, const char* where) {
    ASSERT_EQ(a.moves.size(), lines.size()) << where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ExplorerMove& m = a.moves[i];
        const Line& l = lines[i];
        EXPECT_EQ(m.san, l.san) << where << " line " << i;
        EXPECT_EQ(m.endedHere, l.endedHere) << where << " line " << i;
        EXPECT_EQ((std::vector<std::int64_t>{m.games, m.whiteWins, m.draws, m.blackWins,
                                             m.ratingSum, m.ratingCount}),
                  (std::vector<std::int64_t>{l.games, l.white, l.draws, l.black, l.ratingSum,
                                             l.ratingCount}))
            << where << " line " << i << " " << l.san;
        EXPECT_EQ(m.latestYear, l.year) << where << " line " << i;
    }
}

class OpeningIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::FileStamp stamp;
        ASSERT_TRUE(file_.pgnFile.Stamp(stamp));
        auto opened =
            exporting::OpenOpeningIndex(file_.PathOf("cache"), file_.PathOf("fallback.idx"),
                                        file_.pgnFile, file_.index, index_);
        ASSERT_TRUE(opened.ok) << opened.message;
        EXPECT_TRUE(opened.value.built);
    }
    ExplorerAnswer Ask(const char* fen, std::int64_t first = 0, std::int64_t max = 0,
                       const exporting::GameFilter& filter = {}) {
        auto r = index_.Query(KeyOf(fen), first, max, filter);
        EXPECT_TRUE(r.ok) << r.message;
        return r.value;
    }
    IndexedFile file_{kGames};
    exporting::OpeningIndex index_;
};

TEST_F(OpeningIndexTest, MovesCountEachGameOnceWithItsResultRatingAndYear) {
    struct Case {
        const char* where;
        const char* fen;
        std::vector<Line> lines;
        std::vector<std::int64_t> games;
    };
    const std::vector<Case> cases = {
        // Game 3's return to the start counts once; ties go by SAN.
        {"start",
         kStart,
         {{"Nf3", 2, 0, 1, 1, 2600, 1, 1999}, {"e4", 2, 1, 0, 0, 2500, 1, 2010}},
         {1, 2, 3, 4}},
        // Black moves here: no game gives Black's rating; game 3's second visit plays Nf6 again.
        {"after 1. Nf3",
         kAfterNf3,
         {{"Nc6", 1, 0, 0, 1, 0, 0, 1999}, {"Nf6", 1, 0, 1, 0, 0, 0, 0}},
         {2, 3}},
        {"after 1. e4 e5",
         kAfterE4E5,
         {{"Nf3", 1, 1, 0, 0, 2500, 1, 2001}, {"Qh5", 1, 0, 0, 0, 0, 0, 2010}},
         {1, 4}},
        // Reached by both orders of moves, and both games ended here.
        {"transposed", kFourKnightsish, {{"", 2, 1, 0, 1, 5100, 2, 2001, true}}, {1, 2}},
        // Game 4 stopped here: it reached the position, but no move follows.
        {"where a score stops", kAfterQh5, {}, {4}},
        // Positions of one game: the move, result, rating and year come from its replay.
        {"one game, twice", kAfterNf3Nf6, {{"Ng1", 1, 0, 1, 0, 0, 0, 0}}, {3}},
        {"one game, Black's rating", kAfterE4E5Nf3, {{"Nc6", 1, 1, 0, 0, 2400, 1, 2001}}, {1}},
    };
    for (const Case& c : cases) {
        ExplorerAnswer a = Ask(c.fen);
        EXPECT_TRUE(a.found) << c.where;
        ExpectLines(a, c.lines, c.where);
        EXPECT_EQ(a.games, c.games) << c.where;
        EXPECT_EQ(a.gameCount, static_cast<std::int64_t>(c.games.size())) << c.where;
    }
}

TEST_F(OpeningIndexTest, GamesArePagedAndFiltered) {
    EXPECT_EQ(Ask(kStart, 1, 2).games, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(Ask(kStart, 3, 10).games, (std::vector<std::int64_t>{4}));
    EXPECT_TRUE(Ask(kStart, 9, 10).games.empty());
    EXPECT_EQ(Ask(kStart, 9, 10).gameCount, 4);

    const std::set<std::int64_t> kept = {1, 3};
    ExplorerAnswer a = Ask(kStart, 0, 0, [&](std::int64_t g) { return kept.count(g) > 0; });
    ExpectLines(a, {{"Nf3", 1, 0, 1, 0, 0, 0, 0}, {"e4", 1, 1, 0, 0, 2500, 1, 2001}},
                "filtered start");
    EXPECT_EQ(a.games, (std::vector<std::int64_t>{1, 3}));
}

TEST_F(OpeningIndexTest, AFilteredOutGameLeavesItsPositionFoundButEmpty) {
    ExplorerAnswer a = Ask(kAfterNf3Nf6, 0, 0, [](std::int64_t g) { return g != 3; });
    EXPECT_TRUE(a.found);
    EXPECT_TRUE(a.moves.empty());
    EXPECT_EQ(a.gameCount, 0);
}

// The index keeps shortened keys, which other positions can share; a key that differs from
// a stored one only in its low bits or in its check word is found only if a replay finds it.
TEST_F(OpeningIndexTest, AKeyThatOnlyLooksStoredIsRejectedByTheReplay) {
    for (const char* fen : {kStart, kAfterE4E5, kAfterNf3Nf6, kAfterE4E5Nf3, kAfterQh5}) {
        const position::PositionKey key = KeyOf(fen);
        for (const position::PositionKey& other :
             {position::PositionKey{key.key ^ 1, key.check},
              position::PositionKey{key.key, key.check ^ 1}}) {
            auto r = index_.Query(other);
            ASSERT_TRUE(r.ok) << r.message;
            EXPECT_FALSE(r.value.found) << fen;
            EXPECT_EQ(r.value.gameCount, 0) << fen;
        }
        EXPECT_TRUE(Ask(fen).found) << fen;
    }
}

TEST_F(OpeningIndexTest, APositionNoGameReachedIsNotFound) {
    ExplorerAnswer a = Ask("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_FALSE(a.found);
    EXPECT_TRUE(a.moves.empty());
    EXPECT_EQ(a.gameCount, 0);
}

TEST(PositionKey, SamePositionSameKeyWhateverTheCountersAndAnUnusableEnPassantSquare) {
    // After 1. e4 no black pawn can take en passant: the square changes nothing.
    EXPECT_EQ(KeyOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
              KeyOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 7 30"));
    // A capture that can be made does.
    EXPECT_NE(KeyOf("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3").key,
              KeyOf("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3").key);
    EXPECT_NE(KeyOf(kStart).key,
              KeyOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1").key);
    EXPECT_NE(KeyOf(kStart).key,
              KeyOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Qkq - 0 1").key);
}

class OpeningCacheTest : public ::testing::Test {
  protected:
    platform::Result<exporting::OpeningIndexOpened> Open() {
        return exporting::OpenOpeningIndex(cache_, file_.PathOf("fallback.idx"), file_.pgnFile,
                                           file_.index, index_);
    }
    std::string CachePath() {
        platform::FileStamp stamp;
        EXPECT_TRUE(file_.pgnFile.Stamp(stamp));
        return exporting::OpeningIndexPath(cache_, stamp);
    }
    std::int64_t StartGames() {
        auto r = index_.Query(KeyOf(kStart));
        EXPECT_TRUE(r.ok) << r.message;
        return r.value.gameCount;
    }
    IndexedFile file_{kGames};
    std::string cache_ = file_.PathOf("cache/annotrix");
    exporting::OpeningIndex index_;
};

TEST_F(OpeningCacheTest, AGoodCacheFileIsUsedAndABadOneRebuilt) {
    auto first = Open();
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_TRUE(first.value.built);
    auto second = Open();
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_FALSE(second.value.built);
    EXPECT_EQ(StartGames(), 4);

    const std::string good = file_.Read(CachePath());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() - 3] ^= 0x10;  // a game number in the data
    std::string otherStamp = good;
    otherStamp[33] ^= 1;  // the size of the PGN file it was made from
    std::string olderVersion = good;
    olderVersion[8] = 1;
    const std::vector<Case> cases = {
        {"a byte changed", flipped},
        {"cut short", good.substr(0, good.size() - 5)},
        {"made from another file", otherStamp},
        {"made by an older version", olderVersion},
        {"not an index", "[Event \"?\"]\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(CachePath(), std::ios::binary | std::ios::trunc) << c.bytes;
        auto again = Open();
        ASSERT_TRUE(again.ok) << c.what << ": " << again.message;
        EXPECT_TRUE(again.value.built) << c.what;
        EXPECT_FALSE(again.value.whyRebuilt.empty()) << c.what;
        EXPECT_EQ(StartGames(), 4) << c.what;
        EXPECT_EQ(file_.Read(CachePath()), good) << c.what;
    }
}

}  // namespace

namespace {

// The index keeps the positions up to the one after 80 half-moves, and none after.
TEST(OpeningIndexDepthTest, PositionsUpToTheEightiethHalfMoveAreKept) {
    IndexedFile file(export_test::CorpusFile("FIDE_longest_possible_game.pgn"), true);
    exporting::OpeningIndex index;
    auto opened = exporting::OpenOpeningIndex(file.PathOf("cache"), file.PathOf("fallback.idx"),
                                              file.pgnFile, file.index, index);
    ASSERT_TRUE(opened.ok) << opened.message;
    position::PositionBuffers buffers;
    pgn::MemoryPositionStore store;
    pgn::LoadedGame game = pgn::LoadGame(file.pgnFile, file.index, 1, buffers, store);
    ASSERT_TRUE(game.ok);
    ASSERT_GT(game.replay.LastPly, exporting::kExplorerPlies + 2);
    for (int ply = 1; ply <= exporting::kExplorerPlies + 2; ++ply) {
        auto answer = index.Query(position::KeyOfPosition(*store.Find(ply)));
        ASSERT_TRUE(answer.ok);
        // Record 1 is the start; record k + 1 follows the k-th half-move.
        EXPECT_EQ(answer.value.found, ply <= exporting::kExplorerPlies + 1) << "record " << ply;
    }
}

// A cache directory that cannot be made still gets an index, in the run's own place.
TEST(OpeningCacheFallbackTest, AnUnusableCacheDirectoryFallsBackToThePrivateFile) {
    IndexedFile file{kGames};
    const std::string notADirectory =
        file.Write("cache", "a file where the cache directory would go");
    exporting::OpeningIndex index;
    auto opened = exporting::OpenOpeningIndex(
        notADirectory + "/annotrix", file.PathOf("fallback.idx"), file.pgnFile, file.index, index);
    ASSERT_TRUE(opened.ok) << opened.message;
    EXPECT_TRUE(opened.value.built);
    EXPECT_FALSE(file.Read(file.PathOf("fallback.idx")).empty());
    auto start = index.Query(KeyOf(kStart));
    ASSERT_TRUE(start.ok);
    EXPECT_EQ(start.value.gameCount, 4);
}

}  // namespace

namespace {

platform::Status BuildInto(IndexedFile& file, const std::string& path, std::size_t bufferTuples) {
    platform::FileStamp stamp;
    EXPECT_TRUE(file.pgnFile.Stamp(stamp));
    platform::StagedFile out;
    if (!out.Open(path)) return platform::Failure{out.LastError()};
    exporting::OpeningBuildOptions options;
    options.bufferTuples = bufferTuples;
    platform::Status built = exporting::BuildOpeningIndex(file.pgnFile, file.index, stamp, out, options);
    if (built.ok && !out.Commit()) return platform::Failure{out.LastError()};
    return built;
}

// However small the sorting buffer, and so however many runs are merged (in more than one
// pass when there are many), the index file is the same, byte for byte.
TEST(OpeningIndexBuildTest, AnyBufferSizeWritesTheSameFile) {
    struct Case {
        const char* what;
        IndexedFile* file;
        std::vector<std::size_t> buffers;
    };
    IndexedFile small{kGames};
    IndexedFile corpus(export_test::CorpusFile("twic0920.pgn"), true);
    for (const Case& c : {Case{"games of the fixture", &small, {1, 3}},
                          Case{"twic0920.pgn", &corpus, {500, 50000}}}) {
        const std::string expected = c.file->PathOf("whole.idx");
        ASSERT_TRUE(BuildInto(*c.file, expected, 0).ok) << c.what;
        const std::string whole = c.file->Read(expected);
        for (std::size_t buffer : c.buffers) {
            const std::string path = c.file->PathOf("runs-" + std::to_string(buffer) + ".idx");
            platform::Status built = BuildInto(*c.file, path, buffer);
            ASSERT_TRUE(built.ok) << c.what << ": " << built.message;
            EXPECT_TRUE(c.file->Read(path) == whole) << c.what << ", buffer " << buffer;
        }
    }
}

// A file whose checksum matches but whose blocks do not make sense (written by something
// else, or damaged in a way the checksum misses) is reported at the query, never believed.
TEST(OpeningIndexBuildTest, ADamagedBlockBehindAMatchingChecksumIsReported) {
    IndexedFile file{kGames};
    const std::string path = file.PathOf("x.idx");
    ASSERT_TRUE(BuildInto(file, path, 0).ok);
    const std::string good = file.Read(path);
    exporting::OpeningIndex index;
    ASSERT_TRUE(index.Open(path, file.pgnFile, file.index).ok);
    const std::size_t blocks = static_cast<std::size_t>(exporting::kOpeningHeaderSize) +
                               4 * exporting::kOpeningGameFactsSize;
    struct Case {
        const char* what;
        std::size_t at;  // within the first block
        char byte;
    };
    for (const Case& c : {Case{"dropped key bits", 0, char(99)}, Case{"Rice parameter", 1, char(60)},
                          Case{"position count", 2, char(0)}, Case{"stream size", 3, char(0)}}) {
        std::string bad = good;
        bad[blocks + c.at] = c.byte;
        exporting::OpeningChecksum sum;
        sum.Add(reinterpret_cast<const std::uint8_t*>(bad.data()) + exporting::kOpeningHeaderSize,
                bad.size() - exporting::kOpeningHeaderSize);
        const std::uint64_t value = sum.Value();
        for (int i = 0; i < 8; ++i) bad[120 + i] = static_cast<char>(value >> (8 * i));
        file.Write("x.idx", bad);
        ASSERT_TRUE(index.Open(path, file.pgnFile, file.index).ok) << c.what;
        auto r = index.Query(KeyOf(kStart));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.message.find("cannot be used"), std::string::npos) << c.what << ": " << r.message;
    }
}

}  // namespace

namespace {

// Esc while the games are read, or while their positions are merged: the build stops, says
// so, and leaves no file in the cache (nor half of one); the next use builds the index whole.
TEST(OpeningCacheCancelTest, AStoppedBuildLeavesNothingBehind) {
    for (int stopAt : {1, 5}) {  // four calls while the four games are read, then the merge's
        IndexedFile file{kGames};
        const std::string cache = file.PathOf("cache");
        int calls = 0;
        exporting::OpeningBuildOptions options;
        options.progressInterval = std::chrono::milliseconds(0);
        options.progress = [&](const exporting::OpeningBuildProgress&) { return ++calls < stopAt; };
        exporting::OpeningIndex index;
        auto stopped = exporting::OpenOpeningIndex(cache, file.PathOf("fallback.idx"), file.pgnFile,
                                                   file.index, index, options);
        EXPECT_FALSE(stopped.ok) << "stopped at call " << stopAt;
        EXPECT_EQ(stopped.message, exporting::kExplorerBuildCancelled);
        EXPECT_EQ(calls, stopAt);
        EXPECT_TRUE(std::filesystem::is_empty(cache)) << "stopped at call " << stopAt;
        EXPECT_FALSE(std::filesystem::exists(file.PathOf("fallback.idx")));

        auto built = exporting::OpenOpeningIndex(cache, file.PathOf("fallback.idx"), file.pgnFile,
                                                 file.index, index);
        ASSERT_TRUE(built.ok) << built.message;
        auto start = index.Query(KeyOf(kStart));
        ASSERT_TRUE(start.ok);
        EXPECT_EQ(start.value.gameCount, 4);
    }
}

}  // namespace

namespace {

// A move of many games keeps its counts in the index; one of few, and any filtered query,
// counts them from the games' facts. Both must give the same lines, and a page of games any
// stretch of the file order.
TEST(OpeningIndexManyGamesTest, StoredCountsEqualCountsFromTheFactsAndPagesFollowFileOrder) {
    const char* results[] = {"1-0", "0-1", "1/2-1/2", "*", "1/2-1/2"};
    std::string text;
    const int games = 45;
    for (int i = 1; i <= games; ++i) {
        const std::string result = results[i % 5];
        text += "[Event \"E\"]\n[Date \"" + std::to_string(1980 + i % 17) + ".01.01\"]\n";
        text += "[Result \"" + result + "\"]\n";
        if (i % 4 != 0) text += "[WhiteElo \"" + std::to_string(2000 + 7 * i) + "\"]\n";
        text += std::string("\n1. ") + (i % 3 == 0 ? "d4 d5" : "e4 e5") + " " + result + "\n\n";
    }
    IndexedFile file{text};
    exporting::OpeningIndex index;
    auto opened = exporting::OpenOpeningIndex(file.PathOf("cache"), file.PathOf("fallback.idx"),
                                              file.pgnFile, file.index, index);
    ASSERT_TRUE(opened.ok) << opened.message;
    auto stored = index.Query(KeyOf(kStart));
    auto counted = index.Query(KeyOf(kStart), 0, 0, [](std::int64_t) { return true; });
    ASSERT_TRUE(stored.ok && counted.ok);
    ASSERT_EQ(stored.value.moves.size(), 2u);
    EXPECT_EQ(stored.value.moves[0].san, "e4");
    EXPECT_EQ(stored.value.moves[0].games, 30);  // at least 16: its counts are stored
    ASSERT_EQ(counted.value.moves.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ExplorerMove& a = stored.value.moves[i];
        const ExplorerMove& b = counted.value.moves[i];
        EXPECT_EQ(a.san, b.san);
        EXPECT_EQ((std::vector<std::int64_t>{a.games, a.whiteWins, a.draws, a.blackWins,
                                             a.ratingSum, a.ratingCount, a.latestYear}),
                  (std::vector<std::int64_t>{b.games, b.whiteWins, b.draws, b.blackWins,
                                             b.ratingSum, b.ratingCount, b.latestYear}))
            << a.san;
    }
    struct Page {
        std::int64_t first, most;
        std::vector<std::int64_t> games;
    };
    for (const Page& p : {Page{5, 7, {6, 7, 8, 9, 10, 11, 12}}, Page{43, 10, {44, 45}},
                          Page{45, 3, {}}, Page{-2, 2, {1, 2}}}) {
        auto r = index.Query(KeyOf(kStart), p.first, p.most);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.value.games, p.games) << "from " << p.first;
        EXPECT_EQ(r.value.gameCount, games);
    }
}

}  // namespace
