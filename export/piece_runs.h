#pragma once
// The runs of a batch over a compressed file, cut along the file's access points: the games
// whose first byte lies between access point k and the next one form piece k, which is cut
// into runs of consecutive games. A piece is then decoded as one stream, from its access point
// on, run after run, instead of from its access point again for every run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/record_file.h"
#include "platform/result.h"

namespace exporting {

// Games first..last of piece `piece`, whose text is [textBegin, textEnd) (0-based): from the
// first byte of the first game to the first byte of the game after the last (the text's end
// after the file's last game).
struct RunSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::size_t piece = 0;
    std::int64_t textBegin = 0;
    std::int64_t textEnd = 0;
};

// Cuts games `firstGame` to the last indexed one into runs of at most `gamesPerRun` games that
// never reach from one piece into the next. `points` are the text positions of the access
// points (ascending, the first 0) and `textSize` the length of the text. Each piece's first
// game is found by a binary search over the index. Fails when a record cannot be read or the
// games' positions do not ascend within the text.
platform::Result<std::vector<RunSpan>> RunsFollowingPieces(const platform::RecordFile& index,
                                                          std::int64_t firstGame,
                                                          std::int64_t gamesPerRun,
                                                          const std::vector<std::int64_t>& points,
                                                          std::int64_t textSize);

}  // namespace exporting
