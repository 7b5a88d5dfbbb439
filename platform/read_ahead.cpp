#include "platform/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace platform {

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::Stop() {
    if (!reader_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

void ReadAhead::Start(const ByteFile& file, std::size_t pieceSize, bool readAhead) {
    Stop();
    file_ = &file;
    pieceSize_ = std::max<std::size_t>(pieceSize, 1);
    end_ = file.Size();
    nextTaken_ = 0;
    nextSlot_ = 0;
    held_ = nullptr;
    spill_.clear();
    data_ = nullptr;
    size_ = 0;
    start_ = 0;
    error_.clear();
    stopping_ = false;
    failed_ = false;
    readerError_.clear();
    // Text in memory with room for a whole block after it is the window itself, all of it.
    std::size_t readableAfter = 0;
    if (const unsigned char* text = file.ViewedText(readableAfter); text && readableAfter >= kTailSlack) {
        slots_.clear();
        data_ = text;
        size_ = static_cast<std::size_t>(end_);
        nextTaken_ = end_;
        return;
    }
    slots_.assign(kSlots, Slot{});
    for (Slot& slot : slots_) slot.bytes.resize(kHeadroom + pieceSize_ + kTailSlack);
    // A file of one piece, or text already in memory, gains nothing from a thread.
    if (readAhead && !file.IsCompressed() && !file.IsTextView() && end_ > static_cast<std::int64_t>(pieceSize_)) {
        reader_ = std::thread([this] { ReadLoop(); });
    }
}

bool ReadAhead::ReadInto(Slot& slot, std::int64_t offset, std::string& error) const {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(pieceSize_), end_ - offset));
    const std::int64_t got = file_->ReadAt(offset, slot.bytes.data() + kHeadroom, wanted);
    if (got < 0) {
        error = file_->LastError();
        return false;
    }
    if (static_cast<std::size_t>(got) < wanted) {
        error = file_->Path() + ": the file has become shorter while it was being read";
        return false;
    }
    slot.size = wanted;
    slot.offset = offset;
    return true;
}

// The reading thread: fills the slots in turn, each once the window has given it back.
void ReadAhead::ReadLoop() {
    std::int64_t offset = 0;
    for (int k = 0; offset < end_; k = (k + 1) % kSlots) {
        Slot& slot = slots_[k];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !slot.full; });
            if (stopping_) return;
        }
        // The slot is the reader's alone until it is marked full.
        std::string error;
        const bool ok = ReadInto(slot, offset, error);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (ok) {
                slot.full = true;
            } else {
                failed_ = true;
                readerError_ = std::move(error);
            }
        }
        changed_.notify_all();
        if (!ok) return;
        offset += static_cast<std::int64_t>(slot.size);
    }
}

bool ReadAhead::Take(Slot*& out) {
    Slot& slot = slots_[nextSlot_];
    if (reader_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return slot.full || failed_; });
        if (!slot.full) {
            error_ = readerError_;
            return false;
        }
    } else {
        if (!ReadInto(slot, nextTaken_, error_)) return false;
        slot.full = true;
    }
    nextSlot_ = (nextSlot_ + 1) % kSlots;
    nextTaken_ += static_cast<std::int64_t>(slot.size);
    out = &slot;
    return true;
}

void ReadAhead::Recycle(Slot* slot) {
    if (!reader_.joinable()) {
        slot->full = false;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slot->full = false;
    }
    changed_.notify_all();
}

bool ReadAhead::Advance(std::size_t keep, std::size_t atLeast) {
    const unsigned char* keptFrom = data_ + keep;
    const std::size_t kept = size_ - keep;
    const std::int64_t keptStart = start_ + static_cast<std::int64_t>(keep);
    if (nextTaken_ >= end_) {  // nothing more to add
        data_ = keptFrom;
        size_ = kept;
        start_ = keptStart;
        return true;
    }
    Slot* next = nullptr;
    if (!Take(next)) return false;
    const bool enough = next->size >= atLeast || nextTaken_ >= end_;
    if (kept <= kHeadroom && enough) {
        // The usual case: the few bytes kept go in front of the new piece.
        unsigned char* to = PieceData(*next) - kept;
        if (kept > 0) std::memcpy(to, keptFrom, kept);
        if (held_) Recycle(held_);
        held_ = next;
        data_ = to;
        size_ = kept + next->size;
        start_ = keptStart;
        return true;
    }
    // More is kept than a headroom holds, or more is wanted than a piece: the window is
    // joined in a buffer of its own.
    if (held_ == nullptr && data_ != nullptr) {  // the window is in the buffer already
        std::memmove(spill_.data(), keptFrom, kept);
    } else {
        spill_.resize(kept + kTailSlack);
        if (kept > 0) std::memcpy(spill_.data(), keptFrom, kept);
    }
    if (held_) {
        Recycle(held_);
        held_ = nullptr;
    }
    std::size_t used = kept;
    std::size_t added = 0;
    for (;;) {
        spill_.resize(used + next->size + kTailSlack);
        std::memcpy(spill_.data() + used, PieceData(*next), next->size);
        used += next->size;
        added += next->size;
        Recycle(next);
        if (added >= atLeast || nextTaken_ >= end_) break;
        if (!Take(next)) return false;
    }
    data_ = spill_.data();
    size_ = used;
    start_ = keptStart;
    return true;
}

}  // namespace platform
