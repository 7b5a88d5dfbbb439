#pragma once
// Every game of a PGN file as the program reads it, in a form two readings can be compared
// by: each game's moves (main line and variations) with the texts of the comments that go
// with them, and the tags shown in the header boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pgn/comment_text.h"
#include "pgn/discard_position_store.h"
#include "pgn/game_index.h"
#include "pgn/game_loader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace game_reading {

// One row per line of the game's tree and per move: "line N {comments}" or
// "SAN after PARENT {comment|comment}".
inline std::vector<std::string> GameRows(const pgn::GameModel& model) {
    const pgn::GameTree& tree = model.Tree();
    auto texts = [&](const std::vector<std::size_t>& braces) {
        std::string out = "{";
        for (std::size_t k = 0; k < braces.size(); ++k) {
            if (k > 0) out += "|";
            out += std::string(pgn::CommentAt(model.Movetext(), braces[k]).value_or("(moved)"));
        }
        return out + "}";
    };
    std::vector<std::string> rows;
    rows.push_back("event " + model.Header().Event);
    for (std::size_t l = 0; l < tree.Lines().size(); ++l)
        rows.push_back("line " + std::to_string(l) + " " + texts(tree.Lines()[l].comments));
    for (const pgn::TreeMove& m : tree.Moves())
        rows.push_back(m.san + " after " + std::to_string(m.parent) + " " + texts(m.comments));
    return rows;
}

// The rows of every game of the file at `path`, indexed into `indexPath`.
inline std::vector<std::vector<std::string>> ReadEveryGame(const std::string& path,
                                                           const std::string& indexPath) {
    std::vector<std::vector<std::string>> games;
    platform::ByteFile file;
    platform::RecordFile index;
    const pgn::IndexResult indexed = pgn::IndexPgnFile(path, file, indexPath, index);
    EXPECT_TRUE(indexed.ok) << indexed.message;
    for (std::int64_t n = 1; n <= indexed.gameCount; ++n) {
        position::PositionBuffers buffers;
        pgn::DiscardPositionStore store;
        pgn::LoadedGame game = pgn::LoadGame(file, index, n, buffers, store);
        games.push_back(GameRows(game.model));
    }
    return games;
}

}  // namespace game_reading
