/*
 * Decodes the runs of a compressed file ahead of the workers, within a budget for buffer memory.
 * The constructor groups the runs into pieces and starts the threads; each takes the next piece,
 * waits for room run by run, decodes outside the lock and marks the run ready. A worker looks up
 * the text under the owner's mutex and later calls Release, which recycles or frees the buffer and
 * wakes waiting streams. Claims, held room and spare buffers are shared state, changed with that
 * mutex held.
 */
#include "export/decoded_runs.h"

#include <algorithm>

namespace exporting {

namespace {

// The room made for a run's text: a little more than it needs, so that a buffer serves the
// runs after it, which are of about its size.
std::size_t RoomFor(std::int64_t bytes) {
    constexpr std::size_t kStep = 64 << 10;
    // Whole steps plus one: 100000 bytes give 131072, 65536 also give 131072, and 0 gives 65536.
    return (static_cast<std::size_t>(bytes) / kStep + 1) * kStep;
}

}  // namespace

DecodedRuns::DecodedRuns(const platform::ByteFile& file, std::vector<RunSpan> runs, int streams,
                         int leadRuns, int aheadRuns, std::mutex& mutex,
                         std::condition_variable& textReady)
    : file_(file), runs_(std::move(runs)), mutex_(mutex), textReady_(textReady),
      entries_(runs_.size()) {
    // Neighbouring runs with the same piece number form one range: piece numbers 0, 0, 1 give [0,
    // 2) and [2, 3).
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        if (r == 0 || runs_[r].piece != runs_[r - 1].piece)
            pieces_.emplace_back(r, r + 1);
        else
            pieces_.back().second = r + 1;
    }
    // A piece is decoded by one stream, so more threads than pieces would be idle; with no pieces,
    // one thread starts and returns at once.
    streams = std::clamp<int>(streams, 1, static_cast<int>(std::max<std::size_t>(pieces_.size(), 1)));
    if (!runs_.empty()) {
        const std::int64_t average = (runs_.back().textEnd - runs_.front().textBegin) /
                                     static_cast<std::int64_t>(runs_.size());
        const std::int64_t room = static_cast<std::int64_t>(RoomFor(average));
        leadBudget_ = leadRuns * room;
        aheadBudget_ = aheadRuns * room;
    }
    for (int i = 0; i < streams; ++i) streams_.emplace_back([this] { Stream(); });
}

DecodedRuns::~DecodedRuns() {
    Stop();
    for (std::thread& t : streams_) t.join();
}

void DecodedRuns::Stop() {
    {
        // Set under the mutex so that a stream between testing its wait condition and falling
        // asleep cannot miss the notification.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    room_.notify_all();
}

const platform::TextBuffer* DecodedRuns::TextLocked(std::int64_t r, std::string& error) const {
    const Entry& entry = entries_[static_cast<std::size_t>(r)];
    error = entry.error;
    return entry.text.get();
}

void DecodedRuns::Release(std::int64_t r) {
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[static_cast<std::size_t>(r)];
        // The buffer stays, counted in the budget, for a later run: pages mapped and dropped
        // again for every run would cost more than the decoding. One made beyond the budget
        // goes.
        if (entry.text) {
            if (bufferBytes_ > leadBudget_ + aheadBudget_) {
                bufferBytes_ -= static_cast<std::int64_t>(entry.text->capacity());
                entry.text.reset();
            } else {
                spare_.push_back(std::move(entry.text));
            }
        }
        // Erasing run r gives back its share of the budget and may leave a later run as the first
        // held, which lets more runs through the unconditional case in Stream.
        held_.erase(static_cast<std::size_t>(r));
        if (streamsWaiting_ == 0) return;
    }
    room_.notify_all();
}

void DecodedRuns::ClaimLocked(std::size_t r) {
    entries_[r].claimed = true;
    // Streams work on different pieces, so claims leave gaps: with runs 0, 1 and 3 claimed the
    // lowest is 2, and claiming 2 moves it to 4.
    const std::size_t before = lowestUnclaimed_;
    while (lowestUnclaimed_ < entries_.size() && entries_[lowestUnclaimed_].claimed) ++lowestUnclaimed_;
    // Another stream's run may now be the lowest, with the lead's share.
    if (lowestUnclaimed_ != before && streamsWaiting_ > 0) room_.notify_all();
}

std::int64_t DecodedRuns::LeadBytesLocked() const {
    std::int64_t bytes = 0;
    for (auto it = held_.begin(); it != held_.end() && it->first < lowestUnclaimed_; ++it)
        bytes += it->second;
    return bytes;
}

std::int64_t DecodedRuns::AheadBytesLocked() const {
    std::int64_t bytes = 0;
    // The lowest unclaimed run is itself not in held_, since a run is entered there and claimed
    // under one lock.
    for (auto it = held_.upper_bound(lowestUnclaimed_); it != held_.end(); ++it) bytes += it->second;
    return bytes;
}

void DecodedRuns::Stream() {
    platform::ByteFile handle;
    std::string openError;
    // A failed duplicate does not end the thread: its error goes to each run the stream takes, so
    // those runs still become ready.
    if (!file_.Duplicate(handle)) openError = handle.LastError();
    for (;;) {
        std::pair<std::size_t, std::size_t> piece;
        {
            std::lock_guard lock(mutex_);
            if (stop_ || nextPiece_ >= pieces_.size()) return;
            piece = pieces_[nextPiece_++];
        }
        std::string error = openError;
        for (std::size_t r = piece.first; r < piece.second; ++r) {
            const RunSpan& span = runs_[r];
            const std::int64_t bytes = span.textEnd - span.textBegin;
            std::unique_ptr<platform::TextBuffer> text;
            std::int64_t counted = 0;  // what the budget counts for its buffer so far
            if (error.empty()) {
                std::unique_lock lock(mutex_);
                const std::int64_t room = static_cast<std::int64_t>(RoomFor(bytes));
                ++streamsWaiting_;
                room_.wait(lock, [&] {
                    // With only later runs held, waiting for room could stall the batch: the
                    // workers need this run before they get to the ones that fill the budget.
                    if (stop_ || held_.empty() || r < held_.begin()->first) return true;
                    const bool spare =
                        !spare_.empty() || bufferBytes_ + room <= leadBudget_ + aheadBudget_;
                    if (r == lowestUnclaimed_) return spare && LeadBytesLocked() + room <= leadBudget_;
                    return spare && AheadBytesLocked() + room <= aheadBudget_;
                });
                --streamsWaiting_;
                if (stop_) return;
                if (!spare_.empty()) {
                    text = std::move(spare_.back());
                    spare_.pop_back();
                    counted = static_cast<std::int64_t>(text->capacity());
                } else {
                    counted = room;
                    // Counted before the buffer is allocated, so that other streams see the room
                    // as taken while this one works outside the lock.
                    bufferBytes_ += counted;
                }
                held_[r] = room;
                ClaimLocked(r);
            }
            if (error.empty()) {
                if (!text) text = std::make_unique<platform::TextBuffer>();
                const std::size_t before = text->capacity();
                if ((before < static_cast<std::size_t>(bytes) && !text->Resize(RoomFor(bytes))) ||
                    !text->Resize(static_cast<std::size_t>(bytes))) {
                    error = file_.Path() + ": there is no memory for the decoded text";
                } else {
                    const std::int64_t got = handle.ReadAt(span.textBegin, text->data(), text->size());
                    if (got != bytes)
                        error = got < 0 ? handle.LastError()
                                        : file_.Path() + ": the text ended before game " +
                                              std::to_string(span.last);
                }
            }
            {
                // A run that fails, and every run after it in the piece, is left to the worker
                // to read itself, which meets the same failure at its own game.
                std::lock_guard lock(mutex_);
                // Replaces the estimate with the real capacity: a spare of 65536 grown to 131072
                // adds 65536, and one already large enough adds 0.
                if (text) bufferBytes_ += static_cast<std::int64_t>(text->capacity()) - counted;
                Entry& entry = entries_[r];
                // Needed for a run that skipped the wait because of an earlier error; for one
                // claimed above it changes nothing.
                ClaimLocked(r);
                if (error.empty()) {
                    entry.text = std::move(text);
                } else {
                    if (text) spare_.push_back(std::move(text));
                    held_.erase(r);
                    entry.error = error;
                }
                entry.ready = true;
            }
            textReady_.notify_one();
        }
    }
}

}  // namespace exporting
