#pragma once
// The text of a batch's runs over a compressed file, decoded ahead of the workers that need it.
//
// A few stream threads take the pieces of the file in order (see piece_runs.h); each decodes
// its piece as one stream, from the piece's access point on, run after run, so the text is
// decoded once with only the decoder's window as its memory. The decoded text of a run waits
// until a worker has done the run's per-game work and gives it back. The text waiting stays
// within a budget: the stream of the lowest runs not yet decoded has one share of it, so the
// runs the batch comes to first are decoded first, and the streams ahead of it a smaller one.
// Beyond the budget, a run before every run whose text is held is always decoded: the batch
// takes the runs in order, so when the budget is full of later runs, that is the one it comes
// to wait for.
//
// The owner's mutex guards the state, and the owner's condition variable is told each time a
// run's text is ready, so the owner's workers can wait for that together with their own
// conditions.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "export/piece_runs.h"
#include "platform/byte_file.h"
#include "platform/text_buffer.h"

namespace exporting {

class DecodedRuns {
  public:
    // `streams` threads decode text ahead of the workers: the stream of the lowest runs about
    // `leadRuns` runs at most, the others together about `aheadRuns`.
    DecodedRuns(const platform::ByteFile& file, std::vector<RunSpan> runs, int streams,
                int leadRuns, int aheadRuns, std::mutex& mutex, std::condition_variable& textReady);
    // Stops the streams after the run each is decoding, and waits for them.
    ~DecodedRuns();
    DecodedRuns(const DecodedRuns&) = delete;
    DecodedRuns& operator=(const DecodedRuns&) = delete;

    std::int64_t RunCount() const { return static_cast<std::int64_t>(runs_.size()); }
    const RunSpan& Span(std::int64_t r) const { return runs_[static_cast<std::size_t>(r)]; }

    // With the owner's mutex held: whether run r's text is decoded (or failed to be).
    bool ReadyLocked(std::int64_t r) const { return entries_[static_cast<std::size_t>(r)].ready; }
    // With the owner's mutex held, once ready: run r's text (valid until Release), or null
    // with `error` saying why it could not be decoded.
    const platform::TextBuffer* TextLocked(std::int64_t r, std::string& error) const;
    // The worker is done with run r's text (takes the mutex).
    void Release(std::int64_t r);
    // The streams end after the run they are on.
    void Stop();


  private:
    struct Entry {
        std::unique_ptr<platform::TextBuffer> text;
        std::string error;
        bool claimed = false;  // a stream has begun on it
        bool ready = false;
    };
    void Stream();
    // With the mutex held: a stream begins on run r.
    void ClaimLocked(std::size_t r);
    // With the mutex held: the room of the texts held of the runs before the lowest run no
    // stream has begun on (the lead stream's, as far as the workers have not given them back),
    // and of those after it (the streams ahead).
    std::int64_t LeadBytesLocked() const;
    std::int64_t AheadBytesLocked() const;

    const platform::ByteFile& file_;
    const std::vector<RunSpan> runs_;
    std::vector<std::pair<std::size_t, std::size_t>> pieces_;  // runs [first, end) of each piece
    std::int64_t leadBudget_ = 0, aheadBudget_ = 0;  // bytes
    std::mutex& mutex_;
    std::condition_variable& textReady_;
    std::condition_variable room_;  // the streams wait here for room in the budget
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<platform::TextBuffer>> spare_;  // given back, for later runs
    std::size_t nextPiece_ = 0;
    std::size_t lowestUnclaimed_ = 0;  // the lowest run no stream has begun on

    // Runs whose text is decoded, or being decoded, and not given back, with the room of their
    // buffers.
    std::map<std::size_t, std::int64_t> held_;
    std::int64_t bufferBytes_ = 0;  // the room of every buffer, held or spare
    int streamsWaiting_ = 0;  // streams waiting for room
    bool stop_ = false;
    std::vector<std::thread> streams_;
};

}  // namespace exporting
