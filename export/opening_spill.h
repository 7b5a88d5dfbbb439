#pragma once
// Sorting the opening index's position tuples in bounded memory: tuples are gathered into a
// buffer of fixed size; each full buffer is sorted on a thread of its own (while the next one
// fills) and written as a sorted run to a file in a private temporary directory; at the end
// the runs are merged (several passes when there are more than can be read at once) and the
// tuples handed out in order. Memory stays two buffers while gathering and one read buffer
// per run while merging, whatever the number of tuples.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/append_file.h"
#include "platform/result.h"
#include "platform/temp_dir.h"

namespace exporting {

// One position of one game: the position's key and check word, the game's number, the move
// played from it (its number in the build's move list) and the facts counted for it.
struct PositionTuple {
    std::uint64_t key = 0;
    std::uint32_t check = 0;
    std::uint32_t game = 0;
    std::uint16_t move = 0;
    std::uint16_t year = 0;    // 0 where the game gives none
    std::uint16_t rating = 0;  // of the player to move; 0 where the game gives none
    std::uint8_t result = 0;   // a GameResult
    bool whiteToMove = false;
};

// Sorted by position (key, then check word), then move, then game.
bool TupleBefore(const PositionTuple& a, const PositionTuple& b);

class TupleSorter {
  public:
    // `bufferTuples`: how many tuples a buffer holds (0: the default of a few MiB).
    explicit TupleSorter(std::size_t bufferTuples = 0);
    ~TupleSorter();
    TupleSorter(const TupleSorter&) = delete;
    TupleSorter& operator=(const TupleSorter&) = delete;

    // Makes the temporary directory and the runs file.
    platform::Status Start();
    // False once writing a run has failed (Finish then says why).
    bool Add(const PositionTuple& tuple);
    // Writes the last run and waits for the sorting thread.
    platform::Status Finish();
    // Every tuple in order; `take` returning false stops the merge (it then succeeds).
    platform::Status Merge(const std::function<bool(const PositionTuple&)>& take);

    int RunCount() const { return static_cast<int>(runs_.size()); }
    // A file's name in the sorter's temporary directory, for other scratch files of the build.
    std::string ScratchPath(const std::string& name) const { return dir_.FilePath(name); }
    static constexpr std::size_t kDefaultBufferTuples = 256 * 1024;
    static constexpr int kMergeFanIn = 256;

    struct Run {
        std::int64_t offset = 0;
        std::int64_t size = 0;
    };

  private:
    void SortLoop();
    bool WriteRun(std::vector<PositionTuple>& tuples, platform::AppendFile& out,
                  std::vector<Run>& runs);

    std::size_t capacity_;
    platform::TempDir dir_;
    std::string runsPath_;
    platform::AppendFile runsFile_;
    std::vector<Run> runs_;
    std::vector<PositionTuple> filling_;
    std::vector<PositionTuple> sorting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool sortWaiting_ = false;  // `sorting_` holds a full buffer for the thread
    bool stopping_ = false;
    bool failed_ = false;
    std::string error_;
    std::thread sorter_;
};

}  // namespace exporting
