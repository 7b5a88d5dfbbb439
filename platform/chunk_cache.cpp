#include "platform/chunk_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/cpu_count.h"

namespace platform {

namespace {

// What the decoded pieces may hold at once, and the largest piece worth holding.
constexpr std::int64_t kBudgetBytes = 42 << 20;
constexpr std::int64_t kLargestChunk = 12 << 20;
constexpr int kMostHelpers = 4;

std::int64_t ChunkEnd(const CompressedLayout& layout, std::size_t k) {
    return k + 1 < layout.points.size() ? layout.points[k + 1].textOffset : layout.textSize;
}

}  // namespace

std::shared_ptr<ChunkCache> ChunkCache::For(int fd, const CompressedSource& prototype) {
    const CompressedLayout& layout = prototype.Layout();
    if (layout.points.size() < 2) return nullptr;
    std::int64_t largest = 0;
    for (std::size_t k = 0; k < layout.points.size(); ++k)
        largest = std::max(largest, ChunkEnd(layout, k) - layout.points[k].textOffset);
    // Room for the piece being read and those decoded ahead, one by each helper.
    const std::int64_t fit = largest > 0 ? kBudgetBytes / largest - 1 : 0;
    const int helpers =
        static_cast<int>(std::min<std::int64_t>({kMostHelpers, UsableCpuCount() - 1, fit}));
    if (helpers < 1 || largest > kLargestChunk) return nullptr;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return nullptr;
    std::shared_ptr<ChunkCache> cache(
        new ChunkCache(own, prototype.SharedLayout(), static_cast<std::size_t>(helpers)));
    for (std::size_t i = 0; i < cache->ahead_; ++i) cache->decoders_.push_back(prototype.Clone());
    for (auto& decoder : cache->decoders_)
        cache->helpers_.emplace_back([c = cache.get(), d = decoder.get()] { c->Helper(*d); });
    return cache;
}

ChunkCache::~ChunkCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : helpers_) t.join();
    ::close(fd_);
}

ChunkCache::Chunk ChunkCache::Decode(CompressedSource& decoder, std::size_t k, Buffer text,
                                     std::string& error) const {
    const AccessPoint& point = layout_->points[k];
    if (!text) text = std::make_shared<TextBuffer>();
    if (!text->Resize(static_cast<std::size_t>(ChunkEnd(*layout_, k) - point.textOffset))) {
        error = "out of memory for the decoded text";
        return nullptr;
    }
    if (!decoder.DecodePiece(fd_, k, text->data(), text->size(), error)) return nullptr;
    return text;
}

void ChunkCache::WantAhead(std::size_t k) {
    // What lies behind the reader is no longer wanted; the piece it reads comes first.
    std::erase_if(wanted_, [k](std::size_t j) { return j < k; });
    for (std::size_t j = k; j <= k + ahead_ && j < layout_->points.size(); ++j) {
        if (!entries_.contains(j) && std::find(wanted_.begin(), wanted_.end(), j) == wanted_.end())
            wanted_.push_back(j);
    }
    std::sort(wanted_.begin(), wanted_.end());
}

bool ChunkCache::MakeRoom(std::int64_t bytes) {
    // The least recently used pieces go (never one still being decoded).
    while (heldBytes_ + bytes > kBudgetBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!it->second.decoding &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (oldest == entries_.end()) return false;
        heldBytes_ -= oldest->second.bytes;
        // Its buffer serves the next piece when no reader holds it: pieces of about one size
        // coming and going through the allocator would leave its arenas growing.
        if (oldest->second.text.use_count() == 1 && spare_.size() < decoders_.size())
            spare_.push_back(std::const_pointer_cast<TextBuffer>(
                std::move(oldest->second.text)));
        entries_.erase(oldest);
    }
    return true;
}

void ChunkCache::Store(std::size_t k, Chunk text, const std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& entry = entries_[k];
    entry.decoding = false;
    entry.error = error;
    entry.lastUse = ++clock_;
    entry.text = std::move(text);
    changed_.notify_all();
}

ChunkCache::Chunk ChunkCache::Get(std::size_t k, std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        auto it = entries_.find(k);
        if (it != entries_.end() && !it->second.decoding) {
            it->second.lastUse = ++clock_;
            if (!it->second.text) error = it->second.error;
            return it->second.text;
        }
        // Only the helpers decode, so the pieces in the making are as few as they are.
        WantAhead(k);
        changed_.notify_all();
        changed_.wait(lock);
    }
}

void ChunkCache::Helper(CompressedSource& decoder) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !wanted_.empty(); });
        if (stopping_) return;
        const std::size_t k = wanted_.front();
        if (entries_.contains(k)) {
            wanted_.erase(wanted_.begin());
            continue;
        }
        // The pieces decoded and in the making stay within the budget.
        const std::int64_t bytes = ChunkEnd(*layout_, k) - layout_->points[k].textOffset;
        if (!MakeRoom(bytes)) {
            changed_.wait(lock);
            continue;
        }
        wanted_.erase(wanted_.begin());
        Entry& entry = entries_[k];
        entry.bytes = bytes;
        heldBytes_ += bytes;
        Buffer buffer;
        if (!spare_.empty()) {
            buffer = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        std::string fault;
        Chunk text = Decode(decoder, k, std::move(buffer), fault);
        Store(k, std::move(text), fault);
        lock.lock();
    }
}

}  // namespace platform
