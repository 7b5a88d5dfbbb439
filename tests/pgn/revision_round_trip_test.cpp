// An edited game whose comments span lines (a blank line, a line that looks like a tag, an
// escape line or a ";" comment inside a brace comment, one left open at the end of the file)
// is revised into its file with its movetext rewritten, and the file reads back as the same
// games: the same moves, the same comment texts, no game more.
#include <gtest/gtest.h>

#include <string>

#include "game_reading.h"
#include "pgn/discard_position_store.h"
#include "pgn/file_revision.h"
#include "pgn/game_index.h"
#include "pgn/game_loader.h"
#include "pgn_test_files.h"
#include "tests/test_files.h"

namespace {

const std::string kFixture = std::string(ANNOTRIX_FIXTURES) + "/comments_across_lines.pgn";

TEST(RevisionRoundTrip, CommentsAcrossLinesReadBackAsWritten) {
    const std::string bytes = test_files::ReadAll(kFixture);
    pgn_test::ScratchDir dir;
    const std::vector<std::vector<std::string>> original =
        game_reading::ReadEveryGame(dir.Write("original.pgn", bytes), dir.PathOf("original.idx"));
    ASSERT_EQ(original.size(), 3u);

    for (std::int64_t game = 1; game <= 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        const std::string path = dir.Write("games.pgn", bytes);
        platform::ByteFile file;
        platform::RecordFile index;
        const pgn::IndexResult indexed =
            pgn::IndexPgnFile(path, file, dir.PathOf("ch-pgn.tmp"), index);
        ASSERT_TRUE(indexed.ok) << indexed.message;
        pgn::RevisionRequest request = pgn::RevisionRequestFor(path, file, index, indexed, game);
        position::PositionBuffers buffers;
        pgn::DiscardPositionStore store;
        request.game = pgn::LoadGame(file, index, game, buffers, store).model;
        // A blank typed after the first move number: the moves and comments stay, the
        // movetext is written anew.
        std::string moves = request.game.Movetext();
        ASSERT_EQ(moves.rfind("1. ", 0), 0u);
        moves.insert(2, " ");
        ASSERT_TRUE(request.game.SetMovetext(moves));
        const pgn::RevisionResult result = pgn::RevisePgnFile(request);
        ASSERT_TRUE(result.ok) << result.message;

        EXPECT_EQ(game_reading::ReadEveryGame(path, dir.PathOf("after.idx")), original)
            << test_files::ReadAll(path);
    }
}

}  // namespace
