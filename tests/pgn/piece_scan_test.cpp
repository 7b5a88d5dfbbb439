// Indexing a compressed file piece by piece as it is decoded gives the index of the plain
// file, wherever the pieces end: inside lines, line ends, headers, comments that hold blank
// lines and tag-like lines, games with no moves, and for every kind of line end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn/piece_scan.h"
#include "platform/temp_dir.h"
#include "tests/compressed_test_files.h"

namespace {

class PieceScanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const platform::Status created = dir_.Create();
        ASSERT_TRUE(created.ok) << created.message;
    }
    // Every record of the file's index, then its game count and line end.
    std::vector<std::string> IndexOf(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.FilePath(name);
        testfiles::WriteFile(path, bytes);
        platform::ByteFile file;
        platform::RecordFile index;
        const pgn::IndexResult result =
            pgn::IndexPgnFile(path, file, dir_.FilePath(name + ".idx"), index);
        EXPECT_TRUE(result.ok) << result.message;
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
    static std::string WithLineEnds(const std::string& text, const std::string& end) {
        std::string out;
        for (char c : text) out += c == '\n' ? end : std::string(1, c);
        return out;
    }
    platform::TempDir dir_;
};

TEST_F(PieceScanTest, PiecesEndingAnywhereIndexAsThePlainFile) {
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
    for (int i = 0; i < 40; ++i) text += games[i % 3];
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"lf", text},
        {"crlf", WithLineEnds(text, "\r\n")},
        {"cr", WithLineEnds(text, "\r")},
        {"no final line end", text + "[Event \"h\"]\n\n1. e4 {open"},
        {"end-of-file mark", text + "\x1a"},
        {"byte-order mark", "\xEF\xBB\xBF" + text},
    };
    // On one processor the frames are decoded and scanned in turn; on more, on helpers.
    const char* before = std::getenv("ANNOTRIX_WORKERS");
    const std::string saved = before ? before : "";
    for (const char* workers : {"1", "4"}) {
        SCOPED_TRACE(std::string("workers ") + workers);
        ::setenv("ANNOTRIX_WORKERS", workers, 1);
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
    if (before)
        ::setenv("ANNOTRIX_WORKERS", saved.c_str(), 1);
    else
        ::unsetenv("ANNOTRIX_WORKERS");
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
    EXPECT_EQ(IndexOf("uncut.pgn.zst", testfiles::ZstdFrames(text, 1 << 20)),
              IndexOf("uncut.pgn", text));
}

}  // namespace
