/*
 * Sorts more tuples than memory should hold, through sorted runs in a temporary file. The calls go
 * Start, Add for each tuple, Finish, then Merge, with Add kept to one thread. RunEncoder and
 * RunReader mirror each other field by field, so a change to the record concerns both as well as
 * kLongestRecord. While sortWaiting_ is set, the sorting thread alone uses sorting_, runsFile_ and
 * runs_, without holding the mutex; Finish joins that thread before the caller touches them.
 */
#include "export/opening_spill.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "export/opening_codes.h"
#include "platform/byte_file.h"
#include "platform/file_status.h"

namespace exporting {
namespace {

// The runs file starts with this, so that it never reads as a compressed file's header.
constexpr char kRunsMarker[8] = {'A', 'N', 'X', 'R', 'U', 'N', 'S', '1'};
// Key difference, check word, move, game, year, rating and flags at their widest: 29 bytes.
// RunReader relies on no record being longer.
constexpr std::size_t kLongestRecord = 10 + 4 + 3 + 5 + 3 + 3 + 1;
constexpr std::size_t kEncodeChunk = 1 << 20;
// Shared by the read buffers of the runs merged together.
constexpr std::size_t kMergeMemory = 8 << 20;

// Writes one run's tuples, each as its key's difference to the one before and its fields.
class RunEncoder {
  public:
    // The run begins at the file's present end, so one encoder must end before the next is made on
    // the same file.
    RunEncoder(platform::AppendFile& out) : out_(out), start_(out.Size()) {}
    bool Put(const PositionTuple& t) {
        // Sorted keys keep the differences small: 1000, 1000, 1300 are stored as 1000, 0, 300. The
        // first key of a run is stored whole, so a run can be read without the one before it.
        AppendVarint(bytes_, t.key - lastKey_);
        lastKey_ = t.key;
        AppendLittle(bytes_, t.check, 4);
        AppendVarint(bytes_, t.move);
        AppendVarint(bytes_, t.game);
        AppendVarint(bytes_, t.year);
        AppendVarint(bytes_, t.rating);
        // The result takes the low two bits and the side to move the third: result 2 with White to
        // move gives 6.
        bytes_ += static_cast<char>(t.result | (t.whiteToMove ? 4 : 0));
        return bytes_.size() < kEncodeChunk || Flush();
    }
    bool End(TupleSorter::Run& run) {
        // The rest must be written before the size is taken, or the run would lose its tail.
        if (!Flush()) return false;
        run = {start_, out_.Size() - start_};
        return true;
    }

  private:
    bool Flush() {
        const bool ok = out_.Append(bytes_);
        bytes_.clear();
        return ok;
    }
    platform::AppendFile& out_;
    std::int64_t start_;
    std::string bytes_;
    std::uint64_t lastKey_ = 0;
};

// Reads one run back through a buffer of its own.
class RunReader {
  public:
    // Room for two of the longest records lets a refill keep an unfinished one and still complete
    // it.
    RunReader(const platform::ByteFile& file, const TupleSorter::Run& run, std::size_t buffer)
        : file_(file), at_(run.offset), end_(run.offset + run.size),
          bytes_(std::max(buffer, 2 * kLongestRecord)) {}

    // False at the end of the run or on a failure (then `error` says which).
    bool Next(PositionTuple& t, std::string& error) {
        // Refilling as soon as a longest record might not fit means the parsing below meets the
        // buffer's end inside a record only when the run itself is cut short.
        if (length_ - pos_ < kLongestRecord && at_ < end_ && !Refill(error)) return false;
        // The regular end of the run; `error` stays empty, which is how the caller tells it from a
        // failure.
        if (pos_ >= length_) return false;
        const std::uint8_t* b = bytes_.data();
        std::uint64_t delta = 0, move = 0, game = 0, year = 0, rating = 0;
        if (!ReadVarint(b, length_, pos_, delta) || pos_ + 4 > length_) return Damaged(error);
        t.key = lastKey_ + delta;
        lastKey_ = t.key;
        t.check = static_cast<std::uint32_t>(GetLittleEndian(b + pos_, 4));
        pos_ += 4;
        if (!ReadVarint(b, length_, pos_, move) || !ReadVarint(b, length_, pos_, game) ||
            !ReadVarint(b, length_, pos_, year) || !ReadVarint(b, length_, pos_, rating) ||
            pos_ >= length_)
            return Damaged(error);
        const std::uint8_t flags = b[pos_++];
        t.move = static_cast<std::uint16_t>(move);
        t.game = static_cast<std::uint32_t>(game);
        t.year = static_cast<std::uint16_t>(year);
        t.rating = static_cast<std::uint16_t>(rating);
        t.result = flags & 3;
        t.whiteToMove = (flags & 4) != 0;
        return true;
    }

  private:
    bool Refill(std::string& error) {
        // The unread bytes, possibly part of a record, move to the front so that the new ones
        // continue them.
        std::memmove(bytes_.data(), bytes_.data() + pos_, length_ - pos_);
        length_ -= pos_;
        pos_ = 0;
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(bytes_.size() - length_, end_ - at_));
        // `want` never reaches past the run's end, so a short read is a failure and not an end.
        if (file_.ReadAt(at_, bytes_.data() + length_, want) != static_cast<std::int64_t>(want)) {
            error = "Reading the explorer index's sort file failed: " + file_.LastError();
            return false;
        }
        at_ += static_cast<std::int64_t>(want);
        length_ += want;
        return true;
    }
    bool Damaged(std::string& error) {
        error = "The explorer index's sort file cannot be read back";
        return false;
    }
    const platform::ByteFile& file_;
    std::int64_t at_, end_;
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0, length_ = 0;
    std::uint64_t lastKey_ = 0;
};

// Merges `runs` of `file`, handing the tuples out in order. Returns the failure, if any.
std::string MergeRuns(const platform::ByteFile& file, const std::vector<TupleSorter::Run>& runs,
                      const std::function<bool(const PositionTuple&)>& take) {
    // 256 runs get 32 KiB each; 4 runs would get 2 MiB and are held to 1 MiB.
    const std::size_t buffer =
        std::clamp<std::size_t>(kMergeMemory / std::max<std::size_t>(runs.size(), 1), 16 << 10,
                                1 << 20);
    std::vector<RunReader> readers;
    readers.reserve(runs.size());
    // heads[i] is the next tuple of run i not yet handed out; the heap holds run numbers and
    // compares them by their heads.
    std::vector<PositionTuple> heads(runs.size());
    std::vector<int> heap;
    std::string error;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        readers.emplace_back(file, runs[i], buffer);
        // An empty run never enters the heap.
        if (readers[i].Next(heads[i], error)) heap.push_back(static_cast<int>(i));
        if (!error.empty()) return error;
    }
    // A heap with the smallest head on top; equal tuples come from the earlier run first.
    auto later = [&](int a, int b) {
        if (TupleBefore(heads[static_cast<std::size_t>(b)], heads[static_cast<std::size_t>(a)]))
            return true;
        if (TupleBefore(heads[static_cast<std::size_t>(a)], heads[static_cast<std::size_t>(b)]))
            return false;
        return a > b;
    };
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        // pop_heap moves the run with the smallest head to the back. Its head may change only
        // while it is out of the heap: push_heap then sorts it in again, or pop_back drops a run
        // that has ended.
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::size_t i = static_cast<std::size_t>(heap.back());
        // A stop by `take` returns no error, so a caller that must know of it keeps its own flag.
        if (!take(heads[i])) return {};
        if (readers[i].Next(heads[i], error)) {
            std::push_heap(heap.begin(), heap.end(), later);
        } else {
            if (!error.empty()) return error;
            heap.pop_back();
        }
    }
    return {};
}

}  // namespace

// Year, rating and result take no part, so tuples alike in these four fields count as equal.
bool TupleBefore(const PositionTuple& a, const PositionTuple& b) {
    return std::tie(a.key, a.check, a.move, a.game) < std::tie(b.key, b.check, b.move, b.game);
}

TupleSorter::TupleSorter(std::size_t bufferTuples)
    : capacity_(bufferTuples > 0 ? bufferTuples : kDefaultBufferTuples) {}

TupleSorter::~TupleSorter() {
    {
        // Set under the lock, so the thread cannot miss the change between testing its condition
        // and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (sorter_.joinable()) sorter_.join();
}

platform::Status TupleSorter::Start() {
    std::string error;
    if (!dir_.Create(error)) return platform::Failure{"Building the explorer index: " + error};
    runsPath_ = dir_.FilePath("explorer-runs");
    if (!runsFile_.Open(runsPath_) ||
        !runsFile_.Append(std::string_view(kRunsMarker, sizeof kRunsMarker)))
        return platform::Failure{"Building the explorer index: " + runsPath_ + ": " +
                                 runsFile_.LastError()};
    filling_.reserve(capacity_);
    // Started last, when the file is open, so a failed Start leaves no thread behind. Without the
    // thread a handed-over buffer would never be taken and Finish would wait forever.
    sorter_ = std::thread([this] { SortLoop(); });
    return {};
}

// Called on the sorting thread, and by Finish once that thread has ended, so two runs are never
// written at once. A run is listed only after its last byte was accepted.
bool TupleSorter::WriteRun(std::vector<PositionTuple>& tuples, platform::AppendFile& out,
                           std::vector<Run>& runs) {
    std::sort(tuples.begin(), tuples.end(), TupleBefore);
    RunEncoder encoder(out);
    for (const PositionTuple& t : tuples) {
        if (!encoder.Put(t)) return false;
    }
    Run run;
    if (!encoder.End(run)) return false;
    runs.push_back(run);
    tuples.clear();
    return true;
}

void TupleSorter::SortLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return sortWaiting_ || stopping_; });
        // A waiting buffer goes before a stop: the thread ends only when nothing is left to write.
        if (!sortWaiting_) return;
        // Sorting and writing run unlocked; sortWaiting_ stays true meanwhile and keeps Add and
        // Finish away from the buffer.
        lock.unlock();
        const bool ok = failed_ || WriteRun(sorting_, runsFile_, runs_);
        lock.lock();
        if (!ok && !failed_) {
            failed_ = true;
            error_ = "Building the explorer index: " + runsPath_ + ": " + runsFile_.LastError();
        }
        sortWaiting_ = false;
        changed_.notify_all();
    }
}

bool TupleSorter::Add(const PositionTuple& tuple) {
    filling_.push_back(tuple);
    if (filling_.size() < capacity_) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits while the previous buffer is still being written, which holds memory to two buffers
    // when tuples come faster than the disk takes them.
    changed_.wait(lock, [&] { return !sortWaiting_; });
    if (failed_) return false;
    // The swap hands over the full buffer and brings back the one already written, emptied but
    // with its memory, so the reserve below allocates only the first time.
    sorting_.swap(filling_);
    filling_.clear();
    filling_.reserve(capacity_);
    sortWaiting_ = true;
    changed_.notify_all();
    return true;
}

platform::Status TupleSorter::Finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !sortWaiting_; });
        stopping_ = true;
    }
    changed_.notify_all();
    if (sorter_.joinable()) sorter_.join();
    // Read without the lock, as the thread has been joined.
    if (failed_) return platform::Failure{error_};
    // The last, partly filled buffer: 600,000 tuples at the default size make two full runs and
    // one of 75,712. When the buffers came out even there is nothing to write.
    if (!filling_.empty() && !WriteRun(filling_, runsFile_, runs_))
        return platform::Failure{"Building the explorer index: " + runsPath_ + ": " +
                                 runsFile_.LastError()};
    // Swapping with an empty vector gives the memory back before the merge, which clear would not
    // do.
    std::vector<PositionTuple>().swap(filling_);
    std::vector<PositionTuple>().swap(sorting_);
    if (!runsFile_.Close())
        return platform::Failure{"Building the explorer index: " + runsPath_ + ": " +
                                 runsFile_.LastError()};
    return {};
}

platform::Status TupleSorter::Merge(const std::function<bool(const PositionTuple&)>& take) {
    // While there are more runs than can be read at once, groups of them are merged into
    // longer runs in a new file, which then takes the old one's place.
    for (int pass = 1; static_cast<int>(runs_.size()) > kMergeFanIn; ++pass) {
        platform::ByteFile in;
        if (!in.Open(runsPath_)) return platform::Failure{in.LastError()};
        const std::string nextPath = dir_.FilePath("explorer-runs-" + std::to_string(pass));
        platform::AppendFile out;
        if (!out.Open(nextPath) || !out.Append(std::string_view(kRunsMarker, sizeof kRunsMarker)))
            return platform::Failure{"Building the explorer index: " + nextPath + ": " +
                                     out.LastError()};
        std::vector<Run> merged;
        for (std::size_t first = 0; first < runs_.size(); first += kMergeFanIn) {
            const std::vector<Run> group(
                runs_.begin() + static_cast<std::ptrdiff_t>(first),
                runs_.begin() + static_cast<std::ptrdiff_t>(
                                    std::min(runs_.size(), first + kMergeFanIn)));
            RunEncoder encoder(out);
            bool written = true;
            // A failed write stops the merge without an error text, hence the separate flag.
            std::string error = MergeRuns(in, group, [&](const PositionTuple& t) {
                written = encoder.Put(t);
                return written;
            });
            Run run;
            if (written) written = encoder.End(run);
            if (!written)
                return platform::Failure{"Building the explorer index: " + nextPath + ": " +
                                         out.LastError()};
            if (!error.empty()) return platform::Failure{error};
            merged.push_back(run);
        }
        if (!out.Close())
            return platform::Failure{"Building the explorer index: " + nextPath + ": " +
                                     out.LastError()};
        // The old file is closed before its removal, since some platforms refuse to delete an open
        // file; it goes only once the new one is completely written.
        in.Close();
        platform::RemoveFileIfExists(runsPath_);
        runsPath_ = nextPath;
        runs_ = std::move(merged);
    }
    platform::ByteFile in;
    if (!in.Open(runsPath_)) return platform::Failure{in.LastError()};
    // The last merge feeds `take` directly, so the final order is never written to disk.
    std::string error = MergeRuns(in, runs_, take);
    if (!error.empty()) return platform::Failure{error};
    return {};
}

}  // namespace exporting
