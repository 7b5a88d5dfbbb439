#pragma once
// A random-access file of fixed-size records, numbered from 1, read and written with
// pread/pwrite. Used for the position stores and the game index.
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    // Opens `path` for records of `recordSize` bytes, creating it when absent (mode 0600).
    // With `truncate` an existing file is emptied. Closes any file opened before.
    bool Open(const std::string& path, int recordSize, bool truncate);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    const std::string& Path() const { return path_; }
    int RecordSize() const { return recordSize_; }
    // Number of whole records in the file (0 when closed or on a stat failure).
    std::int64_t RecordCount() const;

    // Reads record `number` (1-based) into `out`, which must hold RecordSize() bytes.
    // Fails for a record past the end of the file.
    bool Read(std::int64_t number, std::span<std::uint8_t> out) const;
    // Reads `count` consecutive records starting at `first` into `out`
    // (count * RecordSize() bytes). Fails unless every one of them exists.
    bool ReadRange(std::int64_t first, std::int64_t count, std::span<std::uint8_t> out) const;
    // Writes record `number` (1-based); `data` must hold RecordSize() bytes. Writing past the
    // end extends the file (records in between read back as zero bytes).
    bool Write(std::int64_t number, std::span<const std::uint8_t> data);
    // Writes consecutive records from `first`; data.size() must be a multiple of RecordSize().
    bool WriteRange(std::int64_t first, std::span<const std::uint8_t> data);
    // Cuts the file to `count` records.
    bool Truncate(std::int64_t count);

    // Text of the last failure, naming the file and the system's reason.
    const std::string& LastError() const { return error_; }
    // A second handle on the same open file, with its own error text, for a thread of its
    // own. False on failure (message in LastError()).
    bool Duplicate(RecordFile& out) const;

private:
    bool Fail(const std::string& what, int err) const;
    bool CheckOpen() const;

    int fd_ = -1;
    int recordSize_ = 0;
    std::string path_;
    mutable std::string error_;
};

}  // namespace platform
