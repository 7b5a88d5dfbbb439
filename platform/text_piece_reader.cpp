#include "platform/text_piece_reader.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Pieces read and worked on ahead of the one handed over, for each reading thread: enough
// that a thread seldom waits for the caller, few enough that their results stay small.
constexpr std::size_t kPiecesAheadPerThread = 2;

// Reads the piece at `offset` of `wanted` bytes into `buffer`; false with `error` set when the
// read fails or the file ends before it.
bool ReadPiece(const ByteFile& handle, const std::string& path, std::int64_t offset, std::size_t wanted,
               unsigned char* buffer, std::string& error) {
    const std::int64_t got = handle.ReadAt(offset, buffer, wanted);
    if (got < 0) {
        error = handle.LastError();
        return false;
    }
    if (static_cast<std::size_t>(got) < wanted) {
        error = path + ": the file has become shorter while it was being read";
        return false;
    }
    return true;
}

TextPassEnd ReadInTurn(const ByteFile& file, std::int64_t size, std::size_t pieceSize,
                       const TextPieceCalls& calls, std::string& error) {
    std::vector<unsigned char> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(pieceSize), size)) +
        kTextPieceSlack);
    for (std::int64_t offset = 0; offset < size;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(pieceSize), size - offset));
        if (!ReadPiece(file, file.Path(), offset, wanted, buffer.data(), error)) return TextPassEnd::Failed;
        offset += static_cast<std::int64_t>(wanted);
        if (!HandOver(calls, TextPiece{buffer.data(), wanted, offset, size, {}, kTextPieceSlack}))
            return TextPassEnd::Stopped;
    }
    return TextPassEnd::Whole;
}

}  // namespace

TextPassEnd ReadTextPieces(const ByteFile& file, std::size_t pieceSize, int threads,
                           const TextPieceCalls& calls, std::string& error) {
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    const std::int64_t size = file.Size();
    const std::int64_t step = static_cast<std::int64_t>(pieceSize);
    const std::int64_t count = (size + step - 1) / step;
    const int helpers = static_cast<int>(std::min<std::int64_t>(threads, count));
    if (helpers < 1 || !calls.work) return ReadInTurn(file, size, pieceSize, calls, error);

    // Each thread reads through a handle of its own (a handle keeps its own error text).
    std::vector<ByteFile> handles(static_cast<std::size_t>(helpers));
    for (ByteFile& handle : handles) {
        if (!file.Duplicate(handle)) {
            error = handle.LastError();
            return TextPassEnd::Failed;
        }
    }
    struct Slot {
        bool ready = false;
        std::shared_ptr<void> made;
        std::string error;  // the read failed
    };
    const std::size_t ahead = kPiecesAheadPerThread * static_cast<std::size_t>(helpers);
    std::vector<Slot> slots(ahead);
    std::mutex mutex;
    // The caller waits for the piece it hands over next; a reader for room in the window.
    std::condition_variable pieceReady, roomFreed;
    std::int64_t next = 0, handed = 0;  // the next piece to read, the pieces handed over
    bool stop = false;
    auto pieceBytes = [&](std::int64_t k) {
        return static_cast<std::size_t>(std::min(step, size - k * step));
    };
    auto readLoop = [&](const ByteFile& handle) {
        // One buffer for every piece the thread reads: it stays in the thread's caches.
        std::vector<unsigned char> buffer(pieceSize + kTextPieceSlack);
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            roomFreed.wait(lock, [&] {
                return stop || next >= count || next < handed + static_cast<std::int64_t>(ahead);
            });
            if (stop || next >= count) return;
            const std::int64_t k = next++;
            lock.unlock();
            const std::size_t wanted = pieceBytes(k);
            std::string failure;
            std::shared_ptr<void> made;
            if (ReadPiece(handle, file.Path(), k * step, wanted, buffer.data(), failure)) {
                made = calls.work(
                    TextPiece{buffer.data(), wanted, k * step + static_cast<std::int64_t>(wanted), size, {},
                              kTextPieceSlack});
            }
            lock.lock();
            Slot& slot = slots[static_cast<std::size_t>(k) % ahead];
            slot.made = std::move(made);
            slot.error = std::move(failure);
            slot.ready = true;
            // Only the piece the caller waits for wakes it.
            if (k == handed) pieceReady.notify_one();
        }
    };
    std::vector<std::thread> readers;
    for (const ByteFile& handle : handles) readers.emplace_back(readLoop, std::cref(handle));

    TextPassEnd end = TextPassEnd::Whole;
    for (std::int64_t k = 0; k < count; ++k) {
        Slot taken;
        {
            std::unique_lock<std::mutex> lock(mutex);
            Slot& slot = slots[static_cast<std::size_t>(k) % ahead];
            pieceReady.wait(lock, [&] { return slot.ready; });
            taken = std::move(slot);
            slot = Slot{};
            ++handed;
        }
        roomFreed.notify_one();
        if (!taken.error.empty()) {
            error = std::move(taken.error);
            end = TextPassEnd::Failed;
            break;
        }
        const std::size_t wanted = pieceBytes(k);
        if (!calls.consume(TextPiece{nullptr, wanted, k * step + static_cast<std::int64_t>(wanted), size,
                                     std::move(taken.made)})) {
            end = TextPassEnd::Stopped;
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    roomFreed.notify_all();
    for (std::thread& reader : readers) reader.join();
    return end;
}

}  // namespace platform
