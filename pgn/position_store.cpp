/*
 * Keeps the positions of a game by record number, in a file or in memory. Consecutive writes to
 * the file store gather in held_ as encoded bytes and reach the file in one piece, while run_
 * keeps the same records decoded for reading back. Each read calls FlushHeld first, so it sees
 * earlier writes, and a failed flush makes that read fail. Open starts the file store afresh and
 * Close writes what is still held.
 */
#include "pgn/position_store.h"


namespace pgn {

using position::kPositionRecordSize;
using position::PositionBytes;
using position::PositionRecord;

// Fetches the records one at a time through ReadPly, for stores with no faster way. A zero or
// negative count gives an empty vector and true. On false, the records from the failed one on are
// only default values.
bool PositionStore::ReadPlies(std::int64_t first, std::int64_t count,
                              std::vector<PositionRecord>& records) const {
    records.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (std::int64_t i = 0; i < count; ++i) {
        if (!ReadPly(first + i, records[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

bool FilePositionStore::Open(const std::string& path) {
    held_.clear();
    heldFirst_ = 0;
    // With runEnd_ at 0 the first write, at 1 or higher, begins a new run and sets runFirst_,
    // which therefore needs no reset here.
    run_.clear();
    runEnd_ = 0;
    unsavedFrom_ = std::numeric_limits<std::int64_t>::max();
    return file_->Open(path, static_cast<int>(kPositionRecordSize), true);
}

void FilePositionStore::Close() {
    Flush();
    run_.clear();
    file_->Close();
}

// Held records are dropped even when the write fails. unsavedFrom_ then names the first of them,
// run_ is emptied so that no lost record is served from memory, and later reads go to the file.
bool FilePositionStore::FlushHeld() const {
    if (held_.empty()) return true;
    bool ok = file_->WriteRange(heldFirst_, held_);
    if (!ok) {
        unsavedFrom_ = heldFirst_;
        run_.clear();
    }
    held_.clear();
    return ok;
}

bool FilePositionStore::Flush() { return FlushHeld(); }

bool FilePositionStore::WritePly(std::int64_t ply, const PositionRecord& record) {
    std::int64_t heldCount = static_cast<std::int64_t>(held_.size() / kPositionRecordSize);
    // A piece must be consecutive, because WriteRange gets only its first number. If this flush
    // fails, the new record is not taken.
    if (!held_.empty() && ply != heldFirst_ + heldCount) {
        if (!FlushHeld()) return false;
        heldCount = 0;
    }
    if (held_.empty()) heldFirst_ = ply;
    if (ply != runEnd_) {
        run_.clear();
        runFirst_ = ply;
    }
    runEnd_ = ply + 1;
    // A run from 1 keeps records 1 to 4096. Record 4097 finds the vector full and empties it, and
    // 4098 is not runFirst_ + 0, so it stays empty until the next run.
    if (run_.size() < kRunRecords && ply == runFirst_ + static_cast<std::int64_t>(run_.size()))
        run_.push_back(record);
    else
        run_.clear();
    PositionBytes bytes = position::EncodePositionRecord(record);
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    if (heldCount + 1 >= kHeldRecords) return FlushHeld();
    return true;
}

bool FilePositionStore::RunHolds(std::int64_t first, std::int64_t count) const {
    const auto kept = static_cast<std::int64_t>(run_.size());
    // An emptied run holds nothing for a count of 1 or more, so the caller deals with smaller
    // counts first.
    return first >= runFirst_ && first + count <= runFirst_ + kept;
}

bool FilePositionStore::ReadPly(std::int64_t ply, PositionRecord& record) const {
    if (!FlushHeld()) return false;
    PositionBytes bytes{};
    if (!file_->Read(ply, bytes)) return false;
    record = position::DecodePositionRecord(bytes);
    return true;
}

bool FilePositionStore::ReadPlies(std::int64_t first, std::int64_t count,
                                  std::vector<PositionRecord>& records) const {
    if (!FlushHeld()) return false;
    if (count <= 0) {
        records.clear();
        return true;
    }
    if (RunHolds(first, count)) {
        const auto from = run_.begin() + (first - runFirst_);
        records.assign(from, from + count);
        return true;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kPositionRecordSize);
    if (!file_->ReadRange(first, count, bytes)) return false;
    records.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::span<const std::uint8_t, kPositionRecordSize> one(bytes.data() + i * kPositionRecordSize,
                                                               kPositionRecordSize);
        records[i] = position::DecodePositionRecord(one);
    }
    return true;
}

bool MemoryPositionStore::WritePly(std::int64_t ply, const PositionRecord& record) {
    if (ply < 1) {
        error_ = "position " + std::to_string(ply) + " is not a record number";
        return false;
    }
    std::size_t index = static_cast<std::size_t>(ply - 1);
    // Writing 5 into an empty store makes five records, with 1 to 4 marked as not written. Growing
    // may move the records, so pointers from Find do not outlast a later write.
    if (index >= records_.size()) {
        records_.resize(index + 1);
        written_.resize(index + 1, false);
    }
    records_[index] = record;
    written_[index] = true;
    return true;
}

const PositionRecord* MemoryPositionStore::Find(std::int64_t ply) const {
    if (ply < 1 || static_cast<std::size_t>(ply) > records_.size() ||
        !written_[static_cast<std::size_t>(ply - 1)])
        return nullptr;
    return &records_[static_cast<std::size_t>(ply - 1)];
}

bool MemoryPositionStore::ReadPly(std::int64_t ply, PositionRecord& record) const {
    const PositionRecord* found = Find(ply);
    if (!found) {
        error_ = "position " + std::to_string(ply) + " is not in the store";
        return false;
    }
    record = *found;
    return true;
}

}  // namespace pgn
