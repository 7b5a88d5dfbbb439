#pragma once
// The position store and the analysis store of the run, opened at start-up as record files,
// seen through the PositionStore interface the replay writes to.
#include <cstdint>
#include <string>

#include "pgn/position_store.h"
#include "platform/record_file.h"
#include "position/position_record.h"

namespace ui {

class RecordFilePositionStore final : public pgn::PositionStore {
public:
    explicit RecordFilePositionStore(platform::RecordFile& file) : file_(file) {}
    bool WritePly(std::int64_t ply, const position::PositionRecord& record) override;
    bool ReadPly(std::int64_t ply, position::PositionRecord& record) const override;
    const std::string& LastError() const override { return file_.LastError(); }

private:
    platform::RecordFile& file_;
};

}  // namespace ui
