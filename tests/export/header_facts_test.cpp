// The facts a tag-only search reads from the header lines in place must be those the game's
// header gives when it is built whole: any difference would find other games.
#include "export/header_facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn/game_text.h"
#include "platform/temp_dir.h"
#include "tests/corpus_support.h"

namespace exporting {
namespace {

// The fields side by side, for a readable failure.
std::string Shown(const GameFacts& f) {
    // Only the fields listed here are compared by the tests below. LastPly, Movetext and
    // PositionFound are left out, and a further tag fact would go untested until it is added. The
    // result appears as its enum number.
    return "White=" + std::string(f.White) + " Black=" + std::string(f.Black) +
           " ECO=" + std::string(f.ECO) + " Date=" + std::string(f.Date) +
           " WhiteElo=" + std::string(f.WhiteELO) + " BlackElo=" + std::string(f.BlackELO) +
           " Result=" + std::to_string(static_cast<int>(f.Result));
}

std::string FactsFromWholeHeader(const std::vector<std::string>& lines) {
    const pgn::GameText text = pgn::SplitGameLines(lines);
    return Shown(FactsOf(text.header, text.movetext));
}

std::string FactsInPlace(const std::vector<std::string>& lines) {
    // The spill and the lines both stay alive until Shown has copied the facts into a string of
    // its own.
    HeaderSpill spill;
    const GameFacts facts = HeaderFactsInPlace(lines, spill);
    return Shown(facts);
}

TEST(HeaderFactsInPlace, AgreeWithTheWholeHeaderOnAwkwardLines) {
    // The rows state no expected values, since the whole header is the authority and agreement is
    // all that counts. They cover tags in odd case, escaped and missing quotes, repeated tags,
    // lines starting with a percent sign, bytes outside ASCII, and games with no header or no
    // blank line after it.
    const std::vector<std::vector<std::string>> games = {
        {"[White \"Carlsen, Magnus\"]", "[Black \"Nakamura\"]", "[Result \"1-0\"]", "",
         "1. e4 1-0"},
        {"[white \"lower\"]", "[BLACK \"UPPER\"]", "[WhiteELO \"2700\"]", "[BlackElo \"2650\"]", "",
         "1. d4 *"},
        {"[White \"Esc \\\"aped\\\" \\\\ name\"]", "[Black \"\"Barnet\"\"]", "", "1. c4 *"},
        {"[White \"No closing quote]", "[Black Unquoted value]", "[Date \"2024.01.01\" ]", "", "*"},
        {"[White \"First\"]", "[White \"Second wins\"]", "[Result \"0-1\"]", "[Result \"1/2-1/2\"]",
         "", "*"},
        {"%escape first", "[White \"After escape\"]", "% another", "[ECO \"B90\"]", "", "*"},
        {"1. e4 e5 {no header} *"},
        {"[White: \"Colon\"]", "[ White \"Spaces\" ]", "[Eco \"A00\"]", "[Whiteelo \"x\"]", "",
         "*"},
        {"[White \"Ends in escape\\\"]", "[Black \"trailing \\\\\"]", "", "*"},
        {"[Event \"Only\"]", "[White \"Moves follow directly\"]", "1. e4 *"},
        {"[White \"\xC3\xA9lise\"]", "[Black \"\xE9\"]", "[Whit\xE9 \"not white\"]", "", "*"},
    };
    for (const auto& lines : games) {
        SCOPED_TRACE(lines.front());
        EXPECT_EQ(FactsInPlace(lines), FactsFromWholeHeader(lines));
    }
}

TEST(HeaderFactsInPlace, AgreeWithTheWholeHeaderOnEveryCorpusGame) {
    ANNOTRIX_REQUIRE_CORPUS();
    platform::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.Create(error)) << error;
    std::int64_t compared = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(test_corpus::Directory() + "/pgn")) {
        // The comparison is case-sensitive, so a file ending in ".PGN" is passed over.
        if (entry.path().extension() != ".pgn") continue;
        SCOPED_TRACE(entry.path().filename().string());
        platform::ByteFile pgnFile;
        platform::RecordFile index;
        // Each file's index is built under the same name. The file and index objects belong to one
        // pass of the loop, so the previous pair is gone before the name is used again.
        const pgn::IndexResult indexed =
            pgn::IndexPgnFile(entry.path().string(), pgnFile, dir.FilePath("index.tmp"), index);
        ASSERT_TRUE(indexed.ok) << indexed.message;
        for (std::int64_t n = 1; n <= indexed.gameCount; ++n) {
            pgn::GameIndexRecord record;
            std::vector<std::string> lines;
            ASSERT_TRUE(pgn::ReadGameIndexRecord(index, n, record, error)) << error;
            ASSERT_TRUE(pgn::ReadGameLines(pgnFile, record, lines, error)) << error;
            // Unlike the test above, this stops at the first difference, so one fault does not
            // print a failure for game after game.
            ASSERT_EQ(FactsInPlace(lines), FactsFromWholeHeader(lines)) << "game " << n;
            ++compared;
        }
    }
    // Without this, a directory with no games in it would pass with nothing compared.
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace exporting
