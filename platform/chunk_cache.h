#pragma once
// The decoded text of the pieces of a compressed file between two access points, shared by
// every handle on the file, with the pieces after the one asked for decoded ahead on helper
// threads. Readers going through the file in order (the indexing pass, the workers of a
// batch, which take its games in file order) then find the text decoded once, on all usable
// processors, instead of each decoding from the nearest point. Memory is bounded by a byte
// budget; the least recently used pieces are dropped.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/compressed_source.h"
#include "platform/text_buffer.h"

namespace platform {

class ChunkCache {
  public:
    using Chunk = std::shared_ptr<const TextBuffer>;

    // A cache for the file open as `fd` (duplicated, so the helpers outlive no handle's
    // descriptor), or null when its pieces are too few or too large to hold.
    static std::shared_ptr<ChunkCache> For(int fd, const CompressedSource& prototype);
    ~ChunkCache();
    ChunkCache(const ChunkCache&) = delete;
    ChunkCache& operator=(const ChunkCache&) = delete;

    // The text of piece k (the text from access point k to the next one), waiting for a
    // helper to decode it when no one has. Null on a failure (message in `error`).
    Chunk Get(std::size_t k, std::string& error);

  private:
    struct Entry {
        Chunk text;
        bool decoding = true;
        std::string error;
        std::uint64_t lastUse = 0;
        std::int64_t bytes = 0;  // counted into the budget from the start of its decoding
    };
    ChunkCache(int fd, std::shared_ptr<const CompressedLayout> layout, std::size_t ahead)
        : fd_(fd), layout_(std::move(layout)), ahead_(ahead) {}
    using Buffer = std::shared_ptr<TextBuffer>;
    // Decodes piece k into `text` (a spare buffer, or null for a new one).
    Chunk Decode(CompressedSource& decoder, std::size_t k, Buffer text, std::string& error) const;
    // With the lock held: asks the helpers for the pieces after k that nobody has.
    void WantAhead(std::size_t k);
    void Store(std::size_t k, Chunk text, const std::string& error);
    // With the lock held: drops pieces until `bytes` more fit the budget; false when they
    // cannot yet (pieces in the making).
    bool MakeRoom(std::int64_t bytes);
    void Helper(CompressedSource& decoder);

    int fd_;
    std::shared_ptr<const CompressedLayout> layout_;
    std::size_t ahead_;  // pieces decoded ahead of the one asked for
    std::vector<std::unique_ptr<CompressedSource>> decoders_;  // one per helper
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, Entry> entries_;
    std::vector<Buffer> spare_;        // buffers of dropped pieces, for the next ones
    std::vector<std::size_t> wanted_;  // pieces for the helpers, nearest first
    std::uint64_t clock_ = 0;
    std::int64_t heldBytes_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

}  // namespace platform
