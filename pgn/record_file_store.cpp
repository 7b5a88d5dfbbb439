/*
 * Encodes each position and writes it to the record file at once, and decodes it again on reading,
 * so the base class's Flush, which does nothing, is enough.
 */
#include "pgn/record_file_store.h"

#include <array>

namespace pgn {

bool RecordFilePositionStore::WritePly(std::int64_t ply, const position::PositionRecord& record) {
    const auto bytes = position::EncodePositionRecord(record);
    return file_.Write(ply, bytes);
}

bool RecordFilePositionStore::ReadPly(std::int64_t ply, position::PositionRecord& record) const {
    std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
    if (!file_.Read(ply, bytes)) return false;
    record = position::DecodePositionRecord(bytes);
    return true;
}

}  // namespace pgn
