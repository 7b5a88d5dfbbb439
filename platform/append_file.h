#pragma once
// A file that output is appended to (an export, a published book), behind a small interface so
// that a failing disk can be stood in for in tests. Every operation reports failure with a reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/descriptor_writer.h"

namespace platform {

class AppendOutput {
public:
    virtual ~AppendOutput() = default;
    // The length of the file now.
    virtual std::int64_t Size() const = 0;
    // Writes all of `bytes` at the end of the file. False on failure: then an unknown part of
    // them may have reached the file.
    virtual bool Append(std::string_view bytes) = 0;
    // Makes what was appended durable (fsync).
    virtual bool Sync() = 0;
    // Cuts the file back to `size` bytes.
    virtual bool TruncateTo(std::int64_t size) = 0;
    // The reason of the last failure, e.g. "No space left on device".
    virtual const std::string& LastError() const = 0;
};

// The output operations of `Interface` (an AppendOutput) done on a descriptor, for the files
// that write through one.
template <class Interface>
class DescriptorOutput : public Interface {
public:
    std::int64_t Size() const override { return writer_.Size(); }
    bool Append(std::string_view bytes) override { return writer_.Append(bytes); }
    bool Sync() override { return writer_.Sync(); }
    bool TruncateTo(std::int64_t size) override { return writer_.TruncateTo(size); }
    const std::string& LastError() const override { return writer_.LastError(); }

protected:
    DescriptorWriter writer_;
};

// A regular file opened for appending, created (0666 less the umask) when absent.
class AppendFile : public DescriptorOutput<AppendOutput> {
public:
    AppendFile() = default;
    ~AppendFile() override;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // False when the file cannot be opened for writing (reason in LastError()); a directory or
    // other non-regular file is refused, since it could not be cut back after a failure.
    bool Open(const std::string& path);
    // Closes the file; false when closing reported a write failure.
    bool Close();
    bool IsOpen() const { return writer_.IsAttached(); }
};

}  // namespace platform
