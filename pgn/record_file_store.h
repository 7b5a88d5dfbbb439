#pragma once
// A position store over a record file opened elsewhere: the position store and the analysis
// store of the run, which stay open for as long as they are needed, seen through the
// PositionStore interface the replay writes to. Every write goes to the file at once.
#include <cstdint>
#include <string>

#include "pgn/position_store.h"
#include "platform/record_file.h"
#include "position/position_record.h"

namespace pgn {

class RecordFilePositionStore final : public PositionStore {
public:
    explicit RecordFilePositionStore(platform::RecordFile& file) : file_(file) {}
    bool WritePly(std::int64_t ply, const position::PositionRecord& record) override;
    bool ReadPly(std::int64_t ply, position::PositionRecord& record) const override;
    const std::string& LastError() const override { return file_.LastError(); }

private:
    platform::RecordFile& file_;
};

}  // namespace pgn
