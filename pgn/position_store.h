#pragma once
// A position store: record k holds position k of a game (1 the start position, k + 1 the
// position after the k-th half-move), each record the 219 bytes of a PositionRecord.
// The program keeps two of them on disk (the game's plies and the analysis line).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "position/position_record.h"

namespace pgn {

class PositionStore {
public:
    virtual ~PositionStore() = default;
    // Writes position `ply` (1-based). False on failure, reason in LastError().
    virtual bool WritePly(std::int64_t ply, const position::PositionRecord& record) = 0;
    // Reads position `ply`; false when it was never written or the read failed.
    virtual bool ReadPly(std::int64_t ply, position::PositionRecord& record) const = 0;
    // Reads positions first..first + count - 1 into `records` (resized to count).
    virtual bool ReadPlies(std::int64_t first, std::int64_t count,
                           std::vector<position::PositionRecord>& records) const;
    virtual const std::string& LastError() const = 0;
};

// The store as a file of fixed-size records.
class FilePositionStore : public PositionStore {
public:
    // Opens (creating or emptying) the store file.
    bool Open(const std::string& path);
    void Close() { file_.Close(); }
    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return file_.Path(); }

    bool WritePly(std::int64_t ply, const position::PositionRecord& record) override;
    bool ReadPly(std::int64_t ply, position::PositionRecord& record) const override;
    // One read for the whole range.
    bool ReadPlies(std::int64_t first, std::int64_t count,
                   std::vector<position::PositionRecord>& records) const override;
    const std::string& LastError() const override;

private:
    platform::RecordFile file_;
    mutable std::string error_;
};

// The same store held in memory, as encoded bytes, for tests and throwaway replays.
class MemoryPositionStore : public PositionStore {
public:
    bool WritePly(std::int64_t ply, const position::PositionRecord& record) override;
    bool ReadPly(std::int64_t ply, position::PositionRecord& record) const override;
    const std::string& LastError() const override { return error_; }

private:
    std::vector<position::PositionBytes> records_;
    std::vector<bool> written_;
    mutable std::string error_;
};

}  // namespace pgn
