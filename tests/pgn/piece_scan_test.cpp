// Indexing a file piece by piece, a compressed one as it is decoded and a plain one read on
// several threads, gives the index of the plain file read whole, wherever the pieces end:
// inside lines, line ends, headers, comments that hold blank lines and tag-like lines, games
// with no moves, and for every kind of line end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn/piece_scan.h"
#include "tests/compressed_test_files.h"
#include "tests/corpus_support.h"
#include "tests/scoped_environment.h"
#include "tests/scratch_dir_test.h"

namespace {

class PieceScanTest : public test_files::ScratchDirTest {
  protected:
    // Every record of the file's index, then its game count and line end.
    std::vector<std::string> IndexOf(const std::string& name, const std::string& bytes,
                                     const pgn::IndexOptions& options = {}) {
        return IndexOfFile(Write(name, bytes), options);
    }
    std::vector<std::string> IndexOfFile(const std::string& path, const pgn::IndexOptions& options = {}) {
        platform::ByteFile file;
        platform::RecordFile index;
        const pgn::IndexResult result = pgn::IndexPgnFile(path, file, dir_.FilePath("index.idx"), index, options);
        EXPECT_TRUE(result.ok) << result.message;
        return Records(index, result);
    }
    static std::vector<std::string> Records(const platform::RecordFile& index, const pgn::IndexResult& result) {
        std::vector<std::string> out;
        for (std::int64_t n = 1; n <= result.gameCount; ++n) {
            const auto found = pgn::ReadGameIndexRecord(index, n);
            EXPECT_TRUE(found.ok) << found.message;
            const pgn::GameIndexRecord& r = found.value;
            out.push_back(std::to_string(r.GameNumber) + " " + std::to_string(r.FirstByte) + " " +
                          std::to_string(r.LineCount));
        }
        out.push_back("games " + std::to_string(result.gameCount) + " ending " +
                      std::to_string(static_cast<int>(result.lineEnding)));
        return out;
    }
    // Whether the file is read in pieces of `pieceSize` (on the processors the test allows).
    static bool ReadInPieces(const std::string& path, std::size_t pieceSize) {
        platform::ByteFile file;
        EXPECT_TRUE(file.Open(path)) << file.LastError();
        return file.BestReadInPieces(pieceSize);
    }
    static pgn::IndexOptions PiecesOf(std::size_t pieceSize) {
        pgn::IndexOptions options;
        options.pieceSize = pieceSize;
        return options;
    }
};

struct NamedText {
    const char* name;
    std::string text;
};

// Games of every awkward kind, `repeats` of them, with each kind of line end and file end.
std::vector<NamedText> TrickyTexts(int repeats) {
    const std::string games[] = {
        // A comment holding a blank line and a line that opens like a tag.
        "[Event \"a\"]\n\n1. e4 {a note\n\n[Event \"in the note\"]\n\nstill the note} e5 1-0\n\n",
        // Headers with no moves, before a tag line and before a line that is not one.
        "[Event \"b\"]\n[Site \"x\"]\n\n[Event \"c\"]\n\n\n\n[Event \"d\"]\n\n[ remark\n1. d4 *\n\n",
        // Escape lines, a ';' comment hiding a brace, moves with no header, tags after moves.
        "%escape\n[Event \"e\"]\n\n1. e4 ; {not a comment\n\n%x\n\n[Event \"f\"]\n\n1. c4 *\n\n"
        "1. e4 e5 *\n\n1. d4 *\n[Event \"g\"]\n1. Nf3 *\n\n",
    };
    std::string text;
    for (int i = 0; i < repeats; ++i) text += games[i % 3];
    auto withLineEnds = [&](const std::string& end) {
        std::string out;
        for (char c : text) out += c == '\n' ? end : std::string(1, c);
        return out;
    };
    return {
        {"lf", text},
        {"crlf", withLineEnds("\r\n")},
        {"cr", withLineEnds("\r")},
        {"no final line end", text + "[Event \"h\"]\n\n1. e4 {open"},
        {"end-of-file mark", text + "\x1a"},
        {"byte-order mark", "\xEF\xBB\xBF" + text},
    };
}

TEST_F(PieceScanTest, PiecesEndingAnywhereIndexAsThePlainFile) {
    const std::vector<NamedText> cases = TrickyTexts(40);
    // On one processor the frames are decoded and scanned in turn; on more, on helpers.
    for (const char* workers : {"1", "4"}) {
        SCOPED_TRACE(std::string("workers ") + workers);
        const test_env::ScopedEnvironment set("ANNOTRIX_WORKERS", workers);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<std::string> plain = IndexOf("plain.pgn", c.text);
            for (std::size_t frame : {1, 2, 7, 64, 333, 100000}) {
                SCOPED_TRACE("frames of " + std::to_string(frame));
                EXPECT_EQ(IndexOf("frames.pgn.zst", testfiles::ZstdFrames(c.text, frame)), plain);
            }
            EXPECT_EQ(IndexOf("games.pgn.gz", testfiles::Gzip(c.text)), plain);
        }
    }
}

TEST_F(PieceScanTest, PlainFileReadOnSeveralThreadsIndexesAsReadWhole) {
    for (const NamedText& c : TrickyTexts(60)) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.FilePath("plain.pgn");
        testfiles::WriteFile(path, c.text);
        std::vector<std::string> whole;
        {
            // On one processor the file is read whole, on two threads, as always.
            const test_env::ScopedEnvironment one("ANNOTRIX_WORKERS", "1");
            ASSERT_FALSE(ReadInPieces(path, 1));
            whole = IndexOfFile(path, PiecesOf(1));
        }
        for (const char* workers : {"2", "5"}) {
            const test_env::ScopedEnvironment set("ANNOTRIX_WORKERS", workers);
            for (std::size_t pieceSize : {1, 2, 7, 64, 160}) {
                SCOPED_TRACE(std::string("workers ") + workers + ", pieces of " + std::to_string(pieceSize));
                ASSERT_TRUE(ReadInPieces(path, pieceSize));
                EXPECT_EQ(IndexOfFile(path, PiecesOf(pieceSize)), whole);
            }

        }
    }
}

TEST_F(PieceScanTest, CorpusFilesReadOnSeveralThreadsIndexAsReadWhole) {
    ANNOTRIX_REQUIRE_CORPUS();
    for (const auto& e : std::filesystem::directory_iterator(test_corpus::Directory() + "/pgn")) {
        if (e.path().extension() != ".pgn") continue;
        const std::string path = e.path().string();
        SCOPED_TRACE(path);
        std::vector<std::string> whole;
        {
            const test_env::ScopedEnvironment one("ANNOTRIX_WORKERS", "1");
            whole = IndexOfFile(path);
        }
        const test_env::ScopedEnvironment four("ANNOTRIX_WORKERS", "4");
        // About 64 pieces, whatever the file's size, and the pieces of a few KiB a large file
        // is cut into many of.
        const std::size_t size = static_cast<std::size_t>(std::filesystem::file_size(e.path()));
        for (std::size_t pieceSize : {size / 64 + 1, std::size_t{4093}}) {
            SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
            if (!ReadInPieces(path, pieceSize)) continue;  // a small file, a few pieces
            EXPECT_EQ(IndexOfFile(path, PiecesOf(pieceSize)), whole);
        }
    }
}

// Stopped through its progress, the pass keeps the games indexed before the stop, as they are
// in the whole index; a file cut short while it is read fails with nothing indexed.
TEST_F(PieceScanTest, PlainFileReadInPiecesStopsOrFailsAsReadWhole) {
    const std::string text = TrickyTexts(600)[0].text;
    const std::string path = dir_.FilePath("stop.pgn");
    testfiles::WriteFile(path, text);
    const std::vector<std::string> whole = IndexOfFile(path);
    const test_env::ScopedEnvironment four("ANNOTRIX_WORKERS", "4");
    ASSERT_TRUE(ReadInPieces(path, 256));

    pgn::IndexOptions options = PiecesOf(256);
    options.progressInterval = std::chrono::milliseconds(0);
    int reports = 0;
    options.progress = [&](const pgn::IndexProgress& p) {
        EXPECT_EQ(p.totalBytes, static_cast<std::int64_t>(text.size()));
        return ++reports < 20;
    };
    platform::ByteFile file;
    platform::RecordFile index;
    pgn::IndexResult result = pgn::IndexPgnFile(path, file, dir_.FilePath("stop.idx"), index, options);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(reports, 20);
    ASSERT_GT(result.gameCount, 0);
    ASSERT_LT(result.gameCount + 1, static_cast<std::int64_t>(whole.size()));
    EXPECT_EQ(result.message, "Indexing stopped after " + std::to_string(result.gameCount) + " games");
    EXPECT_EQ(index.RecordCount(), result.gameCount);
    std::vector<std::string> kept = Records(index, result);
    kept.pop_back();  // the count line
    EXPECT_EQ(kept, std::vector<std::string>(whole.begin(), whole.begin() + result.gameCount));

    options.progress = [&](const pgn::IndexProgress&) {
        EXPECT_EQ(::truncate(path.c_str(), 1000), 0);
        return true;
    };
    result = pgn::IndexPgnFile(path, file, dir_.FilePath("cut.idx"), index, options);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, path + ": the file has become shorter while it was being read");
    EXPECT_EQ(result.gameCount, 0);
    EXPECT_EQ(index.RecordCount(), 0);
}

TEST_F(PieceScanTest, TextWithoutCutsIsIndexedWholeAfterTheFirstPass) {
    // Tags straight after the moves, never a blank line before them: no stretch can be cut.
    std::string text;
    for (int n = 0; text.size() < (13u << 20); ++n)
        text += "[Event \"" + std::to_string(n) + "\"]\n1. e4 e5 " + std::to_string(n % 89) + "*\n";
    const std::string path = dir_.FilePath("uncut.pgn.zst");
    testfiles::WriteFile(path, testfiles::ZstdFrames(text, 1 << 20));
    platform::ByteFile file;
    ASSERT_TRUE(file.Open(path)) << file.LastError();
    pgn::GameSplitter splitter;
    std::int64_t games = 0;
    const pgn::PieceScanResult r = pgn::ScanTextPiecesIntoGames(
        file, 1 << 20, platform::kTextPieceSize, splitter,
        [&](const pgn::SplitGame&, std::string&) { return ++games, true; },
        {});
    EXPECT_TRUE(r.gaveUp);
    EXPECT_EQ(games, 0);
    // The layout is known: the file reads whole, and indexes as the plain one.
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(text.size()));
    const std::vector<std::string> whole = IndexOf("uncut.pgn", text);
    EXPECT_EQ(IndexOf("uncut.pgn.zst", testfiles::ZstdFrames(text, 1 << 20)), whole);

    // A plain file read in pieces is read no further once given up on, and indexed whole.
    const test_env::ScopedEnvironment four("ANNOTRIX_WORKERS", "4");
    constexpr std::size_t kPiece = 64 << 10;
    const std::string plainPath = dir_.FilePath("uncut.pgn");
    ASSERT_TRUE(ReadInPieces(plainPath, kPiece));
    platform::ByteFile plain;
    ASSERT_TRUE(plain.Open(plainPath)) << plain.LastError();
    pgn::GameSplitter plainSplitter;
    std::int64_t readUpTo = 0;
    const pgn::PieceScanResult p = pgn::ScanTextPiecesIntoGames(
        plain, 1 << 20, kPiece, plainSplitter, [&](const pgn::SplitGame&, std::string&) { return ++games, true; },
        [&](std::int64_t done, std::int64_t) { return readUpTo = done, true; });
    EXPECT_TRUE(p.gaveUp);
    EXPECT_FALSE(p.scan.stopped);
    EXPECT_EQ(games, 0);
    EXPECT_LT(readUpTo, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(IndexOfFile(plainPath, PiecesOf(kPiece)), whole);
}

}  // namespace
