/*
 * Serves positioned reads from one of three sources behind a single handle: a plain descriptor, a
 * descriptor with a decoder, or bytes in memory. Open and ViewText first close whatever was held,
 * and the other methods then branch on text_ and compressed_ to find the source. Sizes and offsets
 * are positions in the text, so callers need not know which source it is. A compressed file's
 * layout is learned on demand, so even a const question such as Size may have to decode first.
 */
#include "platform/byte_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/cpu_count.h"
#include "platform/file_access.h"
#include "platform/io_util.h"
#include "platform/text_piece_reader.h"

namespace platform {

namespace {

// Threads a plain file's pass in pieces needs to be quicker than one reading thread ahead
// of one scanning thread.
constexpr int kLeastPieceReaders = 2;
// Pieces for each thread of that pass at least: a thread costs its start and address space
// (its stack and, once it allocates, a malloc arena of its own), worth it only for much text.
constexpr std::int64_t kPiecesPerReader = 16;
// The places of a file looked at to tell how much of it is in the system's cache, and the
// share of them that must be for reading it on several threads.
constexpr int kCacheSamples = 64;
// With 64 samples, 32 cached pages are enough and 31 are not.
constexpr double kLeastShareCachedForPieces = 0.5;

}  // namespace

// The seconds are widened to 64 bits before the multiplication; 2 s and 5 ns become 2000000005.
FileStamp StampOf(const struct stat& st) {
    auto nanoseconds = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = st.st_size;
    s.mtimeNs = nanoseconds(st.st_mtim);
    s.ctimeNs = nanoseconds(st.st_ctim);
    return s;
}

ByteFile::~ByteFile() { Close(); }

// The source is left with no descriptor, text or decoder, so its destructor closes nothing that
// now belongs here. The read counters are not carried over: the new handle counts from 0.
ByteFile::ByteFile(ByteFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      kind_(std::exchange(other.kind_, Compression::None)),
      text_(std::exchange(other.text_, nullptr)),
      textSize_(std::exchange(other.textSize_, 0)),
      textReadableAfter_(std::exchange(other.textReadableAfter_, 0)),
      textBase_(std::exchange(other.textBase_, 0)),
      compressed_(std::move(other.compressed_)),
      error_(std::move(other.error_)) {}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
    // Without this test, a self-move would close the very descriptor it is about to take.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        kind_ = std::exchange(other.kind_, Compression::None);
        text_ = std::exchange(other.text_, nullptr);
        textSize_ = std::exchange(other.textSize_, 0);
        textReadableAfter_ = std::exchange(other.textReadableAfter_, 0);
        textBase_ = std::exchange(other.textBase_, 0);
        compressed_ = std::move(other.compressed_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool ByteFile::Duplicate(ByteFile& out) const {
    out.Close();
    out.path_ = path_;
    out.error_.clear();
    if (text_) {
        out.ViewText(path_, text_, textSize_, textBase_, textReadableAfter_);
        return true;
    }
    // The copy shares the open file's own position, which does no harm because reads name their
    // offset. On a handle that is not open this fails, and both handles get the message.
    int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        error_ = path_ + ": " + std::strerror(errno);
        out.error_ = error_;
        return false;
    }
    out.fd_ = fd;
    out.kind_ = kind_;
    if (compressed_) {
        Layout();  // the handles share it
        out.compressed_ = compressed_->Clone();
    }
    return true;
}

void ByteFile::ViewText(const std::string& path, const unsigned char* text, std::size_t size,
                        std::int64_t textOffset, std::size_t readableAfter) {
    // A handle has either a descriptor or a text, never both. A null `text` leaves it reading as
    // not open.
    Close();
    path_ = path;
    error_.clear();
    text_ = text;
    textSize_ = size;
    textBase_ = textOffset;
    textReadableAfter_ = readableAfter;
}

std::vector<std::int64_t> ByteFile::AccessPointOffsets() const {
    std::vector<std::int64_t> offsets;
    if (compressed_) {
        for (const AccessPoint& point : Layout().points) offsets.push_back(point.textOffset);
    }
    return offsets;
}

int ByteFile::PieceReaders(std::size_t pieceSize) const {
    const std::int64_t step = static_cast<std::int64_t>(std::max<std::size_t>(pieceSize, 1));
    // Rounded up, so a partial last piece counts. With pieces of 100 bytes, 3250 bytes make 33
    // pieces, and 33 / 16 allows 2 readers, however many processors there are. Under 16 pieces the
    // result is 0.
    const std::int64_t pieces = (Size() + step - 1) / step;
    // One processor is left to the caller, which takes the pieces in turn, unless that would
    // leave a single thread to read.
    const int processors = UsableCpuCount();
    const int readers = processors > 2 ? processors - 1 : processors;
    return static_cast<int>(std::min<std::int64_t>(readers, pieces / kPiecesPerReader));
}

bool ByteFile::BestReadInPieces(std::size_t pieceSize) const {
    if (compressed_) return !compressed_->LayoutKnown();
    // Text in memory has no descriptor and stops at the first test. The cache is probed last
    // because it costs system calls for every sample; a file under 32 pieces, or a single
    // processor, never gets that far.
    return fd_ >= 0 && PieceReaders(pieceSize) >= kLeastPieceReaders &&
           ShareInSystemCache() >= kLeastShareCachedForPieces;
}

TextPassEnd ByteFile::ReadWholeTextInPieces(const TextPieceCalls& calls, std::size_t pieceSize) {
    error_.clear();
    // Only the first pass over a compressed file decodes straight through; once the layout is
    // known, it is read in pieces like the other sources.
    if (compressed_ && !compressed_->LayoutKnown())
        return compressed_->DecodeWholeText(fd_, calls) ? TextPassEnd::Whole : TextPassEnd::Stopped;
    return ReadTextPieces(*this, pieceSize, PieceReaders(pieceSize), calls, error_);
}

// Needs compressed_ to be set, which every caller tests first.
const CompressedLayout& ByteFile::Layout() const {
    compressed_->EnsureLayout(fd_);
    return compressed_->Layout();
}

bool ByteFile::Open(const std::string& path) {
    Close();
    path_ = path;
    error_.clear();
    std::string reason;
    const int fd = OpenRegularFile(path, O_RDONLY, reason);
    if (fd < 0) {
        error_ = path + ": " + reason;
        return false;
    }
    fd_ = fd;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    unsigned char head[4] = {};
    const std::int64_t got = PreadFull(fd_, head, sizeof head, 0);
    if (got < 0) {
        // The message is built before Close, whose own system call could overwrite errno.
        error_ = path + ": read error: " + std::strerror(errno);
        Close();
        return false;
    }
    // A file shorter than four bytes gives a smaller count, so the zeros left in `head` are not
    // passed off as file content.
    const Compression kind = CompressionOf(head, static_cast<std::size_t>(got));
    if (kind != Compression::None) {
        compressed_ = CompressedSource::Open(fd_, path, kind, error_);
        if (!compressed_) {
            Close();
            return false;
        }
        kind_ = kind;
    }
    return true;
}

// path_ and error_ are kept on purpose: Open closes the handle after a failure, and the caller
// still has to read the reason.
void ByteFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    compressed_.reset();
    kind_ = Compression::None;
    text_ = nullptr;
    textSize_ = 0;
    textReadableAfter_ = 0;
    textBase_ = 0;
}

bool ByteFile::Stamp(FileStamp& out) const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        // Without a descriptor fstat is not called, so errno would be left over from something
        // else; EBADF is named instead.
        error_ = path_ + ": " + std::strerror(fd_ < 0 ? EBADF : errno);
        return false;
    }
    out = StampOf(st);
    return true;
}

std::int64_t ByteFile::Size() const {
    // Counts the part before the view too: 50 bytes placed at offset 1000 give a size of 1050.
    if (text_) return textBase_ + static_cast<std::int64_t>(textSize_);
    if (compressed_) return Layout().textSize;
    FileStamp s;
    // A failed stat also gives 0, as an empty file does; only LastError() tells them apart.
    return Stamp(s) ? s.size : 0;
}

double ByteFile::ShareInSystemCache() const {
    if (fd_ < 0 || compressed_) return 1;
    const std::int64_t size = Size();
    const long page = ::sysconf(_SC_PAGESIZE);
    if (size <= 0 || page <= 0) return 1;
    int cached = 0;
    for (int k = 0; k < kCacheSamples; ++k) {
        // The page of each place, mapped only to ask whether it is in memory: never touched,
        // so nothing is read, nothing faults, and a file cut short meanwhile harms nothing.
        const std::int64_t offset = size / kCacheSamples * k / page * page;
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(page), PROT_READ, MAP_SHARED, fd_, offset);
        if (mapped == MAP_FAILED) return 1;
        unsigned char resident = 0;
        const bool told = ::mincore(mapped, static_cast<std::size_t>(page), &resident) == 0;
        ::munmap(mapped, static_cast<std::size_t>(page));
        if (!told) return 1;
        // Only the lowest bit of mincore's answer is defined.
        if (resident & 1) ++cached;
    }
    return static_cast<double>(cached) / kCacheSamples;
}

std::int64_t ByteFile::ReadAt(std::int64_t offset, void* buffer, std::size_t size) const {
    ++readCalls_;
    bytesAsked_ += static_cast<std::int64_t>(size);
    if (text_) {
        if (offset < 0) return 0;
        if (offset < textBase_) {
            error_ = path_ + ": the text before byte " + std::to_string(textBase_ + 1) + " is not held";
            return -1;
        }
        const std::int64_t at = offset - textBase_;
        if (at >= static_cast<std::int64_t>(textSize_)) return 0;
        // Cut at the end of the view: with 50 bytes from offset 1000, asking for 20 at 1040 gives
        // 10.
        const std::size_t n = std::min(size, textSize_ - static_cast<std::size_t>(at));
        std::memcpy(buffer, text_ + at, n);
        return static_cast<std::int64_t>(n);
    }
    if (fd_ < 0) {
        error_ = path_ + ": not open";
        return -1;
    }
    if (compressed_) {
        Layout();
        return compressed_->ReadAt(fd_, offset, buffer, size, error_);
    }
    std::int64_t got = PreadFull(fd_, buffer, size, static_cast<off_t>(offset));
    if (got < 0) error_ = path_ + ": read error: " + std::strerror(errno);
    return got;
}

}  // namespace platform
