/*
 * Turns record numbers into byte offsets and moves whole records with PreadFull and PwriteFull.
 * Reads, writes and Truncate need a successful Open first, which CheckOpen enforces; single-record
 * calls pass through the range calls. Because transfers name their offset, handles made by
 * Duplicate share one open file without disturbing each other's position. A successful read or
 * write does not clear the error text, so it has meaning only after a failure.
 */
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/io_util.h"

namespace platform {

RecordFile::~RecordFile() { Close(); }

// The source is left with descriptor -1, so its destructor closes nothing and the file has one
// owner.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      recordSize_(other.recordSize_),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own file.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        recordSize_ = other.recordSize_;
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool RecordFile::Duplicate(RecordFile& out) const {
    // The target must be a different object, since it is closed before this one's descriptor is
    // copied. It takes over the path and record size even when duplication fails.
    out.Close();
    out.path_ = path_;
    out.recordSize_ = recordSize_;
    out.error_.clear();
    if (!CheckOpen()) {
        // The reason is left in both objects, so the caller may ask either one.
        out.error_ = error_;
        return false;
    }
    int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        Fail("cannot duplicate", errno);
        out.error_ = error_;
        return false;
    }
    out.fd_ = fd;
    return true;
}

bool RecordFile::Open(const std::string& path, int recordSize, bool truncate) {
    // The old file is closed before the arguments are checked, so a failed Open leaves the object
    // closed, with the new path kept for messages.
    Close();
    path_ = path;
    error_.clear();
    if (recordSize <= 0) {
        error_ = path + ": invalid record size";
        return false;
    }
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return Fail("cannot open", errno);
    fd_ = fd;
    recordSize_ = recordSize;
    return true;
}

void RecordFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::int64_t RecordFile::RecordCount() const {
    if (fd_ < 0) return 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    // A partial record at the end is not counted: 25 bytes in records of 10 give 2.
    return static_cast<std::int64_t>(st.st_size) / recordSize_;
}

bool RecordFile::Fail(const std::string& what, int err) const {
    error_ = path_ + ": " + what + ": " + std::strerror(err);
    return false;
}

bool RecordFile::CheckOpen() const {
    if (fd_ >= 0) return true;
    error_ = (path_.empty() ? std::string("record file") : path_) + ": not open";
    return false;
}

bool RecordFile::Read(std::int64_t number, std::span<std::uint8_t> out) const {
    return ReadRange(number, 1, out);
}

bool RecordFile::ReadRange(std::int64_t first, std::int64_t count,
                           std::span<std::uint8_t> out) const {
    if (!CheckOpen()) return false;
    // A count of 0 with an empty span passes and reads nothing.
    if (first < 1 || count < 0 || out.size() != static_cast<size_t>(count) * recordSize_) {
        error_ = path_ + ": invalid record request";
        return false;
    }
    // Numbers start at 1, so record 3 of 16-byte records begins at offset 32.
    off_t offset = static_cast<off_t>(first - 1) * recordSize_;
    std::int64_t got = PreadFull(fd_, out.data(), out.size(), offset);
    if (got < 0) return Fail("read failed", errno);
    if (static_cast<size_t>(got) != out.size()) {
        // Names the first record that is not wholly there: asking for 3 records of 16 bytes from
        // number 5 and getting 20 bytes gives 5 + 1 = 6.
        error_ = path_ + ": record " + std::to_string(first + got / recordSize_) +
                 " is past the end of the file";
        return false;
    }
    return true;
}

bool RecordFile::Write(std::int64_t number, std::span<const std::uint8_t> data) {
    if (!CheckOpen()) return false;
    // WriteRange accepts any whole multiple, so without this check a buffer of two records would
    // also overwrite the following one.
    if (data.size() != static_cast<size_t>(recordSize_)) {
        error_ = path_ + ": record of the wrong size";
        return false;
    }
    return WriteRange(number, data);
}

bool RecordFile::WriteRange(std::int64_t first, std::span<const std::uint8_t> data) {
    if (!CheckOpen()) return false;
    // A size that is no multiple would overwrite just part of the last record it touches. Empty
    // data passes and writes nothing.
    if (first < 1 || data.size() % recordSize_ != 0) {
        error_ = path_ + ": invalid record write";
        return false;
    }
    off_t offset = static_cast<off_t>(first - 1) * recordSize_;
    if (!PwriteFull(fd_, data.data(), data.size(), offset)) return Fail("write failed", errno);
    return true;
}

bool RecordFile::Truncate(std::int64_t count) {
    if (!CheckOpen()) return false;
    if (count < 0 || ::ftruncate(fd_, static_cast<off_t>(count) * recordSize_) != 0) {
        // A negative count skips ftruncate, so errno says nothing about it and EINVAL is given
        // instead.
        return Fail("cannot truncate", count < 0 ? EINVAL : errno);
    }
    return true;
}

}  // namespace platform
