#pragma once
// Writing the opening explorer's index file (opening_index.h) as a stream: the header's
// place, the games' facts in file order, then the positions' tuples in sorted order, grouped
// into positions and blocks as they come; at the end the blocks' directory, the move list and
// the header. Memory holds one block and the directory's tail; a long directory waits in a
// scratch file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/opening_index.h"
#include "export/opening_spill.h"
#include "platform/append_file.h"
#include "platform/result.h"
#include "platform/staged_file.h"

namespace exporting {

class OpeningIndexWriter {
  public:
    // Writes into `out`, an empty staged file; `scratchPath` names where a long directory waits.
    OpeningIndexWriter(platform::StagedFile& out, std::string scratchPath);

    void Begin();
    // Game `number`'s facts; games come in file order from 1 (one skipped gets empty facts).
    bool AddFacts(std::int64_t number, const OpeningGameFacts& facts);
    // The tuples in TupleBefore order, after every game's facts.
    bool AddTuple(const PositionTuple& tuple);
    // Writes the rest and the header. On failure the message says what failed.
    platform::Status Finish(const platform::FileStamp& source, const std::vector<PackedMove>& moves);
    // The reason of a failed call above.
    platform::Status Failure() const;

  private:
    struct Entry {
        std::uint64_t key = 0;
        bool severalGames = false;
        std::uint32_t game = 0;      // of a position one game reached
        std::uint64_t dataSize = 0;  // of a position several games reached
    };
    bool Emit(std::string_view bytes);
    bool FlushOutput();
    bool EndMove();
    bool EndPosition();
    bool AddEntry(const Entry& entry, std::string_view data);
    bool FlushBlock();
    bool WriteDirectory();

    platform::StagedFile& out_;
    std::string scratchPath_;
    platform::AppendFile scratch_;
    bool scratchUsed_ = false;
    std::string error_;
    OpeningChecksum checksum_;
    std::string buffer_;
    std::uint64_t written_ = 0;  // bytes emitted, the header's place included
    OpeningIndexHeader header_;
    int gameBits_ = 1;

    // The position being gathered, and its move being gathered.
    bool inPosition_ = false;
    PositionTuple first_;
    std::uint64_t tuples_ = 0;
    std::string body_;
    std::uint64_t moveCount_ = 0;
    PositionTuple move_;
    std::uint64_t moveGames_ = 0, whiteWins_ = 0, draws_ = 0, blackWins_ = 0;
    std::uint64_t ratingCount_ = 0, ratingSum_ = 0, latestYear_ = 0, lastGame_ = 0;
    std::string gameDeltas_;

    // The block being gathered, and the directory not yet written out.
    std::vector<Entry> entries_;
    std::string blockData_;
    std::string directory_;
};

}  // namespace exporting
