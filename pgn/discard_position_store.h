#pragma once
// A position store that keeps nothing, for the code that replays a game only to check, test or
// publish it on the way and needs none of its positions afterwards.
#include <cstdint>
#include <string>

#include "pgn/position_store.h"
#include "position/position_record.h"

namespace pgn {

class DiscardPositionStore : public PositionStore {
public:
    bool WritePly(std::int64_t, const position::PositionRecord&) override { return true; }
    bool ReadPly(std::int64_t, position::PositionRecord&) const override { return false; }
    const std::string& LastError() const override { return error_; }

private:
    std::string error_;
};

}  // namespace pgn
