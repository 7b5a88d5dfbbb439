#pragma once
// A window that moves through a file from its start to its end, for one pass over the whole
// file. The pieces of a plain file are read on a thread of its own, a few pieces ahead of the
// reader, so that reading the next piece (from the disk, or the copy out of the page cache)
// overlaps the work done on this one. A compressed file's pieces are read when they are asked
// for, on the caller's thread (its decoder keeps helpers of its own).
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/byte_file.h"

namespace platform {

class ReadAhead {
  public:
    // Bytes readable after the window's end (their values are unspecified), so that a caller
    // may load a whole block of this many bytes that runs past what the window holds.
    static constexpr std::size_t kTailSlack = 64;

    ReadAhead() = default;
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading `file` (which must stay open and untouched by others while the window
    // moves) in pieces of `pieceSize` bytes; the window holds nothing yet. `readAhead`: read
    // on a thread of its own (for a plain file only; a compressed one is read in place). Text
    // held in memory with at least kTailSlack readable bytes after it (ByteFile::ViewText)
    // is the window at once, all of it, where it is.
    void Start(const ByteFile& file, std::size_t pieceSize, bool readAhead = true);

    // The bytes held: file offset Start() and on.
    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    std::int64_t Start() const { return start_; }
    // The window reaches the end of the file (as it was when the reading started).
    bool AtEnd() const { return start_ + static_cast<std::int64_t>(size_) >= end_; }
    std::int64_t FileEnd() const { return end_; }

    // Drops the bytes before Data()[keep] and adds the file's next bytes behind the rest: at
    // least `atLeast` of them (at least one piece), fewer only at the end of the file. The
    // bytes kept move; offsets into the window held before are void. False when a read
    // failed or the file became shorter (Error() says which).
    bool Advance(std::size_t keep, std::size_t atLeast = 1);
    const std::string& Error() const { return error_; }

  private:
    struct Slot {
        std::vector<unsigned char> bytes;  // headroom, then the piece, then the tail slack
        std::size_t size = 0;              // bytes of the piece
        std::int64_t offset = 0;           // file offset of the piece
        bool full = false;                 // read and not yet taken back for reuse
    };
    // Bytes before each piece's own, where the window's kept bytes are put in front of it.
    static constexpr std::size_t kHeadroom = 4096;
    static constexpr int kSlots = 4;

    bool Take(Slot*& slot);  // the next piece in file order
    void Recycle(Slot* slot);
    bool ReadInto(Slot& slot, std::int64_t offset, std::string& error) const;
    void ReadLoop();
    void Stop();
    unsigned char* PieceData(Slot& slot) { return slot.bytes.data() + kHeadroom; }

    const ByteFile* file_ = nullptr;
    std::size_t pieceSize_ = 0;
    std::int64_t end_ = 0;
    std::int64_t nextTaken_ = 0;  // file offset of the next piece to take
    std::vector<Slot> slots_;
    int nextSlot_ = 0;            // the slot the next piece is in
    Slot* held_ = nullptr;        // the piece the window is in, when it is in one
    std::vector<unsigned char> spill_;  // the window, when the kept bytes do not fit a headroom
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::int64_t start_ = 0;
    std::string error_;

    // The reading thread and what it shares with the window.
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool failed_ = false;         // the reader met an error (in readerError_) after the pieces read
    std::string readerError_;
};

}  // namespace platform
