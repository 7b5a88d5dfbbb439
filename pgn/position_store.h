#pragma once
// A position store: record k holds position k of a game (1 the start position, k + 1 the
// position after the k-th half-move), each record the 219 bytes of a PositionRecord.
// The program keeps two of them on disk (the game's plies and the analysis line).
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "position/position_record.h"

namespace pgn {

class PositionStore {
public:
    virtual ~PositionStore() = default;
    // Writes position `ply` (1-based). A store may hold writes back and write them together;
    // reads always see them. False on failure, reason in LastError().
    virtual bool WritePly(std::int64_t ply, const position::PositionRecord& record) = 0;
    // Writes whatever is held back. False on failure.
    virtual bool Flush() { return true; }
    // After the latest failed write or flush: the first position that may be missing.
    virtual std::int64_t UnsavedFrom() const { return std::numeric_limits<std::int64_t>::max(); }
    // Reads position `ply`; false when it was never written or the read failed.
    virtual bool ReadPly(std::int64_t ply, position::PositionRecord& record) const = 0;
    // Reads positions first..first + count - 1 into `records` (resized to count).
    virtual bool ReadPlies(std::int64_t first, std::int64_t count,
                           std::vector<position::PositionRecord>& records) const;
    virtual const std::string& LastError() const = 0;
};

// The store as a file of fixed-size records: its own file, opened with Open, or a record file
// opened and kept elsewhere (the run's position store and analysis store, which stay open for
// as long as they are needed). A run of consecutive writes (a replay) is held back and written
// in large pieces; any read, a write out of sequence, Flush and the end of the store write it.
// A caller that must know a single write reached the file calls Flush after it. The records of
// the latest run (up to kRunRecords of them) stay in memory once written, so reading them back
// (the whole game after a replay) needs no read of the file.
class FilePositionStore : public PositionStore {
public:
    FilePositionStore() : file_(&ownFile_) {}
    explicit FilePositionStore(platform::RecordFile& file) : file_(&file) {}
    ~FilePositionStore() override { Flush(); }
    FilePositionStore(const FilePositionStore&) = delete;
    FilePositionStore& operator=(const FilePositionStore&) = delete;

    // Opens (creating or emptying) the store file.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_->IsOpen(); }
    const std::string& Path() const { return file_->Path(); }

    bool WritePly(std::int64_t ply, const position::PositionRecord& record) override;
    bool Flush() override;
    std::int64_t UnsavedFrom() const override { return unsavedFrom_; }
    bool ReadPly(std::int64_t ply, position::PositionRecord& record) const override;
    bool ReadPlies(std::int64_t first, std::int64_t count,
                   std::vector<position::PositionRecord>& records) const override;
    const std::string& LastError() const override { return file_->LastError(); }

private:
    static constexpr std::int64_t kHeldRecords = 512;
    static constexpr std::size_t kRunRecords = 4096;
    bool FlushHeld() const;
    bool RunHolds(std::int64_t first, std::int64_t count) const;

    platform::RecordFile ownFile_;
    platform::RecordFile* file_;  // written from reads too, to write out held records
    // Consecutive records waiting to be written, the first of them numbered heldFirst_.
    mutable std::vector<std::uint8_t> held_;
    mutable std::int64_t heldFirst_ = 0;
    // The records of the latest run as written (held or already in the file), the first of
    // them numbered runFirst_. A new run starts it again; a run longer than kRunRecords and a
    // failed write empty it, and it stays empty until the next run.
    mutable std::vector<position::PositionRecord> run_;
    std::int64_t runFirst_ = 0;
    std::int64_t runEnd_ = 0;  // the ply after the latest run, kept or not
    mutable std::int64_t unsavedFrom_ = std::numeric_limits<std::int64_t>::max();
};

// The same store held in memory, for tests and for replays whose positions are read at once
// (the records are kept as they are: encoding and decoding give the same record back). The
// space of the longest game so far is kept, so replaying game after game allocates nothing.
class MemoryPositionStore : public PositionStore {
public:
    bool WritePly(std::int64_t ply, const position::PositionRecord& record) override;
    bool ReadPly(std::int64_t ply, position::PositionRecord& record) const override;
    const std::string& LastError() const override { return error_; }
    // Position `ply` where it has been written, otherwise null; no copy.
    const position::PositionRecord* Find(std::int64_t ply) const;

private:
    std::vector<position::PositionRecord> records_;
    std::vector<bool> written_;
    mutable std::string error_;
};

}  // namespace pgn
