#pragma once
// A file whose whole content is replaced by a new one written piece by piece: the pieces go to
// a temporary file beside it, and only Commit puts that file in its place (flushed to disk,
// then renamed over the old one). Until then, and after Discard or any failure, the old file
// is untouched, so a failed run never leaves a half-written file under the real name.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/append_file.h"
#include "platform/descriptor_writer.h"

namespace platform {

// An output that becomes the file's content only when committed.
class StagedOutput : public AppendOutput {
public:
    // Flushes the new content to disk and puts it in place of the file. False on failure
    // (reason in LastError()); the old file is then left as it was.
    virtual bool Commit() = 0;
    // Drops the new content; the old file stays as it was.
    virtual void Discard() = 0;
};

class StagedFile : public DescriptorOutput<StagedOutput> {
public:
    StagedFile() = default;
    ~StagedFile() override { Discard(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file in the directory of `path`. False when it cannot be made
    // (no such directory, no permission) or `path` names a directory; reason in LastError().
    bool Open(const std::string& path);
    bool IsOpen() const { return writer_.IsAttached(); }

    // Writes over bytes already appended (a header whose fields are known only at the end).
    bool WriteAt(std::int64_t offset, std::string_view bytes) { return writer_.WriteAt(offset, bytes); }

    bool Commit() override;
    void Discard() override;

private:
    std::string path_;
    std::string tempPath_;
};

}  // namespace platform
