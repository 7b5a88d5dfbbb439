/*
 * Carries out the steps of a file revision over POSIX calls, reporting failures as errno values.
 * Descriptors pass between the steps as plain ints: OpenExisting and CreateNew hand one out only
 * on success, and the caller owns it until Close. Nothing is remembered between calls, so the
 * order is the caller's to keep: KeepOwner before CopyAttributes, Sync before Close, and
 * SyncDirectory after a link or rename that must survive a crash.
 */
#include "platform/revision_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/file_access.h"
#include "platform/io_util.h"

namespace platform {

namespace {

// Leaves writeProtected false, since judging that takes the path as well; Stat fills it in
// afterwards.
FileInfo InfoOf(const struct stat& st) {
    FileInfo info;
    const FileStamp stamp = StampOf(st);
    info.device = stamp.device;
    info.inode = stamp.inode;
    info.size = stamp.size;
    info.mtimeNs = stamp.mtimeNs;
    info.ctimeNs = stamp.ctimeNs;
    // The mask drops the file type but keeps the set-user, set-group and sticky bits: 0100644
    // becomes 0644.
    info.mode = static_cast<unsigned>(st.st_mode & 07777);
    info.owner = static_cast<unsigned>(st.st_uid);
    info.group = static_cast<unsigned>(st.st_gid);
    info.regular = S_ISREG(st.st_mode);
    info.links = static_cast<std::uint64_t>(st.st_nlink);
    return info;
}

}  // namespace

int PosixRevisionIo::Stat(const std::string& path, FileInfo& info) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    info = InfoOf(st);
    info.writeProtected = IsWriteProtected(path, st);
    return 0;
}

int PosixRevisionIo::KeepOwner(int handle, const FileInfo& like) {
    struct stat st {};
    if (::fstat(handle, &st) != 0) return errno;
    // When both ids already match, fchown is skipped, so a user without the right to give files
    // away does not fail here.
    if (st.st_uid != static_cast<uid_t>(like.owner) || st.st_gid != static_cast<gid_t>(like.group)) {
        if (::fchown(handle, static_cast<uid_t>(like.owner), static_cast<gid_t>(like.group)) != 0) {
            return errno;
        }
    }
    // After the owner, since giving a file away clears its set-user and set-group bits.
    (void)::fchmod(handle, static_cast<mode_t>(like.mode & 07777));
    return 0;
}

namespace {

// Reads into `buffer` what `call(data, size)` gives, growing it while the size it needs
// changes under it (ERANGE). Returns the length, or -1 with errno set.
template <typename Call>
ssize_t ReadGrowing(std::vector<char>& buffer, Call call) {
    for (;;) {
        const ssize_t needed = call(nullptr, 0);
        // A length of 0 returns before the buffer is touched, so it may still hold an earlier
        // value: callers must go by the returned length, not by the buffer's size.
        if (needed <= 0) return needed;
        buffer.resize(static_cast<std::size_t>(needed));
        const ssize_t got = call(buffer.data(), buffer.size());
        if (got >= 0 || errno != ERANGE) return got;
    }
}

}  // namespace

int PosixRevisionIo::CopyAttributes(const std::string& from, int handle) {
    std::vector<char> names;
    const ssize_t length = ReadGrowing(names, [&](char* data, std::size_t size) {
        return ::listxattr(from.c_str(), data, size);
    });
    if (length < 0) return errno == ENOTSUP ? 0 : errno;  // a file system that keeps none
    std::vector<char> value;
    // The names lie end to end, each closed by a zero byte: for "user.a" and "user.b" the length
    // is 14 and `at` goes 0, 7, 14.
    for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const ssize_t size = ReadGrowing(value, [&](char* data, std::size_t n) {
            return ::getxattr(from.c_str(), name.c_str(), data, n);
        });
        if (size < 0) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return errno;
        }
        if (::fsetxattr(handle, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0) {
            return errno;
        }
    }
    return 0;
}

int PosixRevisionIo::OpenExisting(const std::string& path, const FileInfo& expected, int& handle) {
    int fd;
    do {
        // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps
        // the open from waiting if a pipe has taken the name.
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return err;
    }
    const FileInfo now = InfoOf(st);
    // Checked on the open descriptor, so a rename after the open cannot alter the answer. Only
    // identity is compared; a changed size or time does not give ESTALE.
    if (!now.regular || now.device != expected.device || now.inode != expected.inode) {
        ::close(fd);
        return ESTALE;
    }
    handle = fd;
    return 0;
}

int PosixRevisionIo::WriteAt(int handle, std::int64_t offset, std::string_view bytes) {
    return PwriteFull(handle, bytes.data(), bytes.size(), static_cast<off_t>(offset))
               ? 0
               : errno;
}

int PosixRevisionIo::Truncate(int handle, std::int64_t size) {
    while (::ftruncate(handle, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

int PosixRevisionIo::CreateNew(const std::string& path, unsigned mode, int& handle) {
    int fd;
    do {
        // O_EXCL makes an existing name fail with EEXIST. The file starts readable by its owner
        // alone, and the later fchmod sets the final bits free of the umask.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    // The permission bits follow the file being replaced; a file system that keeps none
    // (or refuses the change) still gets the file.
    (void)::fchmod(fd, static_cast<mode_t>(mode & 07777));
    handle = fd;
    return 0;
}

int PosixRevisionIo::Write(int handle, std::string_view bytes) {
    // One write may take only part: of 10 bytes with 4 accepted, the next round offers the
    // remaining 6. Empty input succeeds without a call.
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Without this, a write that accepts nothing would repeat forever.
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int PosixRevisionIo::Sync(int handle) {
    while (::fsync(handle) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

int PosixRevisionIo::Close(int handle) {
    // A failed close may still have released the descriptor: never retry it.
    return ::close(handle) == 0 ? 0 : errno;
}

int PosixRevisionIo::Link(const std::string& from, const std::string& to) {
    // Unlike Rename, this fails with EEXIST when `to` is already there.
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixRevisionIo::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixRevisionIo::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int PosixRevisionIo::SyncDirectory(const std::string& directory) {
    int fd;
    do {
        fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int err = 0;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            // Kept before the close below, which may change errno.
            err = errno;
            break;
        }
    }
    ::close(fd);
    return err;
}

RevisionIo& SystemRevisionIo() {
    // Built on the first call and shared by all callers, who must not delete it.
    static PosixRevisionIo io;
    return io;
}

}  // namespace platform
