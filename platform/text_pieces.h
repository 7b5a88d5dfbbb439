#pragma once
// A pass over a file's whole text from its start, piece by piece: the pieces are read (a
// plain file) or decoded (a compressed one) on helper threads, worked on there, and handed
// over to the caller in file order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A stretch of the text as the pass reads it, handed over in file order.
struct TextPiece {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::int64_t fileDone = 0;  // bytes of the file read (or decoded) so far, for progress
    std::int64_t fileSize = 0;  // the file's size on disk
    std::shared_ptr<void> prepared;  // what `work` made of it
    std::size_t readableAfter = 0;   // bytes after data[size - 1] that may be read (values unspecified)
};
struct TextPieceCalls {
    // Takes a piece, in file order on the calling thread; returning false stops the pass.
    // With `work`, it is given what the work made of the piece, and its text only perhaps
    // (`data` may be null: the text is the work's to take what is needed from).
    std::function<bool(const TextPiece&)> consume;
    // Work on a piece done on the thread that read it, before it is handed over (may be
    // empty; on any thread, several pieces at once).
    std::function<std::shared_ptr<void>(const TextPiece&)> work;
};

// The size of the pieces a plain file's text is read in by several threads: large enough that
// handing one over costs little beside reading and scanning it, small enough that one for
// every thread stays in the processor's caches.
constexpr std::size_t kTextPieceSize = 1 << 20;

// How a pass over the whole text ended.
enum class TextPassEnd {
    Whole,    // every piece was handed over
    Stopped,  // `consume` returned false; the pieces before were handed over
    Failed,   // a read failed or found the file shorter (the file's LastError() says which)
};

// Hands a piece over: the work on it, then `consume`.
inline bool HandOver(const TextPieceCalls& calls, TextPiece piece) {
    if (calls.work) piece.prepared = calls.work(piece);
    return calls.consume(piece);
}

}  // namespace platform
