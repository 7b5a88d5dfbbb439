#pragma once
// Read-only byte access to a file at explicit positions (pread), for the PGN file. A zstd or
// gzip file (told by its first bytes) reads as the text it holds: positions, sizes and reads
// are those of the unpacked text.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/compressed_source.h"
#include "platform/text_pieces.h"

namespace platform {

// Which file it is and how it was, to tell later whether it changed or was replaced. The
// change time is among them because a copy that keeps the times (cp -p onto the file) keeps
// the inode, the size and the modification time, but never the change time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what fstat or stat reported.
FileStamp StampOf(const struct stat& st);

class ByteFile {
public:
    ByteFile() = default;
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ByteFile(ByteFile&& other) noexcept;
    ByteFile& operator=(ByteFile&& other) noexcept;

    // Opens an existing regular file for reading, never waiting on a FIFO or a device. A
    // missing file, a directory, anything else that is not a regular file or a file without
    // read permission fails with a message naming the file and the reason. Of a compressed
    // file only the first bytes are decoded here; its layout is learned by the first pass
    // (ReadWholeTextInPieces, or the first question that needs it). One whose data is damaged
    // reads as the text before the damage (see Damage()).
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0 || text_ != nullptr; }

    // Reads `size` bytes held in memory as the text of a file named `path` (read-only, not
    // copied: they must outlive the handle), for code that reads files to read a piece of one.
    // With `textOffset`, the bytes are the file's from that 0-based position on: reads keep the
    // file's positions, and the file's size is where the bytes end. `readableAfter`: bytes
    // after the text that may be read too (their values unspecified), so that a reader that
    // loads whole blocks may use the text where it is.
    void ViewText(const std::string& path, const unsigned char* text, std::size_t size,
                  std::int64_t textOffset = 0, std::size_t readableAfter = 0);
    // Text held in memory from the file's start (null for a file, or text placed further on),
    // and how many bytes after it may be read.
    const unsigned char* ViewedText(std::size_t& readableAfter) const {
        readableAfter = textReadableAfter_;
        return textBase_ == 0 ? text_ : nullptr;
    }

    // Whether a pass over the whole text from its start is best made in pieces handed over
    // in file order (ReadWholeTextInPieces) rather than read from start to end on one thread:
    // for a compressed file whose layout is not known yet (the pass decodes it once and
    // learns the layout), and for a plain file long enough, in pieces of `pieceSize` bytes,
    // to be read and worked on by several threads at once when the processors are there,
    // and mostly in the system's cache: from the disk, reads on several threads at once are
    // slower than one stream (the system reclaims its cache for all of them at once). Never
    // for text held in memory.
    bool BestReadInPieces(std::size_t pieceSize = kTextPieceSize) const;
    // The pass: a compressed file's text is decoded from its start (and its layout learned;
    // stopped, the text then ends where it stopped), a plain file is read in pieces of
    // `pieceSize` bytes on every usable processor; each piece is worked on by the thread
    // that read it and handed over in file order. A failed read ends it as Failed, with the
    // reason in LastError().
    TextPassEnd ReadWholeTextInPieces(const TextPieceCalls& calls,
                                      std::size_t pieceSize = kTextPieceSize);
    const std::string& Path() const { return path_; }

    // The open file's stamp now (false on a stat failure); for a compressed file that of
    // the file on disk.
    bool Stamp(FileStamp& out) const;
    // The size of the text: of the file, or what a compressed file decodes to.
    std::int64_t Size() const;

    bool IsCompressed() const { return compressed_ != nullptr; }
    // Text held in memory (ViewText): reading it is a copy, never a wait.
    bool IsTextView() const { return text_ != nullptr; }
    Compression Kind() const { return kind_; }
    // Why a compressed file's text ends before its data does (empty when it does not).
    std::string Damage() const {
        return compressed_ ? Layout().damage : std::string();
    }
    // The places a compressed file's decoding can start at (0 for a plain file).
    std::size_t AccessPointCount() const {
        return compressed_ ? Layout().points.size() : 0;
    }
    // The text positions (0-based) of those places, ascending, the first 0.
    std::vector<std::int64_t> AccessPointOffsets() const;
    // About the memory a handle of a compressed file holds while it decodes (0 for others).
    std::int64_t DecoderBytes() const { return compressed_ ? compressed_->DecoderBytes() : 0; }
    // What the user should know once about reading this file (empty for most files).
    std::string Notice() const {
        return compressed_ ? Layout().notice : std::string();
    }

    // A compressed file's reads that decode much text before what they return (far from any
    // access point) report to `progress`, which may stop them; empty: they do not.
    void SetLongReadProgress(LongReadProgressFn progress) {
        if (compressed_) compressed_->SetLongReadProgress(std::move(progress));
    }

    // Reads up to `size` bytes at 0-based `offset`; fewer only at the end of the file.
    // Returns the count read, or -1 on a read error (message in LastError()).
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) const;

    // The share, from 0 to 1, of places spread over a plain file whose bytes the system holds
    // in its cache (a read there would not wait for the disk); 1 when it cannot be told.
    double ShareInSystemCache() const;

    // How many reads this handle made and how many bytes they asked for, to see what a
    // caller costs.
    std::int64_t ReadCalls() const { return readCalls_; }
    std::int64_t BytesAsked() const { return bytesAsked_; }

    const std::string& LastError() const { return error_; }
    // A second handle on the same open file (not reopened by name), with its own error text,
    // for a thread of its own. False on failure (message in LastError()).
    bool Duplicate(ByteFile& out) const;

private:
    // The threads a plain file's pass in pieces reads on: every usable processor but the
    // caller's (both of two), at most one for every few pieces.
    int PieceReaders(std::size_t pieceSize) const;
    // A compressed file's layout, learned first when needed.
    const CompressedLayout& Layout() const;

    int fd_ = -1;
    std::string path_;
    Compression kind_ = Compression::None;
    const unsigned char* text_ = nullptr;  // ViewText's bytes
    std::size_t textSize_ = 0;
    std::size_t textReadableAfter_ = 0;
    std::int64_t textBase_ = 0;  // the file position of text_[0]
    // A compressed file's decoder; each handle has its own, so reads are as independent as
    // those of a plain file.
    std::unique_ptr<CompressedSource> compressed_;
    mutable std::string error_;
    mutable std::int64_t readCalls_ = 0;
    mutable std::int64_t bytesAsked_ = 0;
};

}  // namespace platform
