#pragma once
// The file operations a revision of a file makes (rewriting it in place, or replacing it by a
// new one), behind one small interface, so that a test can make any single step fail (a full
// disk, a refused rename) or stop dead at it as a crash would, and check that nothing is lost.
//
// Every operation returns 0 on success or the system's error number.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_file.h"

namespace platform {

struct FileInfo {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    unsigned mode = 0;       // permission bits
    unsigned owner = 0;      // user id
    unsigned group = 0;      // group id
    std::uint64_t links = 0; // names the file has (hard links)
    bool regular = false;
    bool writeProtected = false;  // this user may not write it, or it has no write bit

    FileStamp Stamp() const { return {device, inode, size, mtimeNs, ctimeNs}; }
};

class RevisionIo {
public:
    virtual ~RevisionIo() = default;

    // Facts about `path` (following a symbolic link); ENOENT when nothing is there.
    virtual int Stat(const std::string& path, FileInfo& info) = 0;
    // Creates `path`, which must not exist yet, for writing, with permission bits `mode`
    // (best effort: a file system that cannot keep them does not fail the creation).
    virtual int CreateNew(const std::string& path, unsigned mode, int& handle) = 0;
    // Gives the open file `handle` the owner and group of `like` where they differ (EPERM
    // when this user may not), then its permission bits.
    virtual int KeepOwner(int handle, const FileInfo& like) = 0;
    // Gives the open file `handle` every extended attribute of the file `from` (its access
    // control list among them), after its owner and permission bits, which an access control
    // list refines. 0 when `from` has none; an error when one cannot be given (a file system
    // without them, an attribute this user may not set).
    virtual int CopyAttributes(const std::string& from, int handle) = 0;
    // Opens the existing file `path` for writing in place, without emptying it; ESTALE when
    // the name no longer holds the file `expected` describes.
    virtual int OpenExisting(const std::string& path, const FileInfo& expected, int& handle) = 0;
    // Writes all of `bytes` at the end of what was written so far.
    virtual int Write(int handle, std::string_view bytes) = 0;
    // Writes all of `bytes` at 0-based `offset`.
    virtual int WriteAt(int handle, std::int64_t offset, std::string_view bytes) = 0;
    // Cuts the file back (or extends it) to `size` bytes.
    virtual int Truncate(int handle, std::int64_t size) = 0;
    // Forces the written bytes to the disk.
    virtual int Sync(int handle) = 0;
    virtual int Close(int handle) = 0;
    // Gives the file `from` the second name `to` (a hard link).
    virtual int Link(const std::string& from, const std::string& to) = 0;
    // Renames `from` to `to`, replacing `to` in one step.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    // Forces the directory's entries (creations, renames) to the disk.
    virtual int SyncDirectory(const std::string& directory) = 0;
};

// The real operations over POSIX calls; interrupted calls are retried and a write is repeated
// until every byte is written (a write that makes no progress reports ENOSPC).
class PosixRevisionIo final : public RevisionIo {
public:
    int Stat(const std::string& path, FileInfo& info) override;
    int CreateNew(const std::string& path, unsigned mode, int& handle) override;
    int KeepOwner(int handle, const FileInfo& like) override;
    int CopyAttributes(const std::string& from, int handle) override;
    int OpenExisting(const std::string& path, const FileInfo& expected, int& handle) override;
    int Write(int handle, std::string_view bytes) override;
    int WriteAt(int handle, std::int64_t offset, std::string_view bytes) override;
    int Truncate(int handle, std::int64_t size) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Link(const std::string& from, const std::string& to) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int SyncDirectory(const std::string& directory) override;
};

// The one real instance, for callers that do not inject their own.
RevisionIo& SystemRevisionIo();

}  // namespace platform
