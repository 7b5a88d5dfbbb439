#pragma once
// Writing to an open file descriptor at a tracked end: appends, flushes to disk and cuts back,
// keeping the reason of the last failure as text. The descriptor is lent, not owned: opening
// and closing stay with the caller, which decides what a close failure means.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class DescriptorWriter {
public:
    // Starts writing to `fd` (-1 for none), whose content is `size` bytes long now.
    void Attach(int fd, std::int64_t size);
    // Stops writing to the descriptor and hands it back (-1 when there was none).
    int Detach();
    int Fd() const { return fd_; }
    bool IsAttached() const { return fd_ >= 0; }

    std::int64_t Size() const { return size_; }
    // Writes all of `bytes` at the end. False on failure (EBADF when nothing is attached).
    bool Append(std::string_view bytes);
    // Writes `bytes` over the file's content at `offset` (which, with them, must lie within
    // what has been written). False on failure.
    bool WriteAt(std::int64_t offset, std::string_view bytes);
    // fsync of the descriptor.
    bool Sync();
    // Cuts the file back to `size` bytes.
    bool TruncateTo(std::int64_t size);

    // Records the text of error number `err` as the last failure; always false.
    bool Fail(int err);
    // Records `reason` as the last failure; always false.
    bool Fail(std::string reason);
    void ClearError() { error_.clear(); }
    const std::string& LastError() const { return error_; }

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::string error_;
};

}  // namespace platform
