// The movetext replay (loading a game): any text replayed from the standard start position
// into a position store held in memory, then once more into a store that fails part-way, as a
// full disk would make the position file fail.
#include <cstdint>
#include <cstring>
#include <limits>

#include "fuzz_support.h"
#include "pgn/position_store.h"
#include "pgn/replay.h"
#include "position/position_record.h"

namespace {

bool SameRecord(const position::PositionRecord& a, const position::PositionRecord& b) {
    return position::EncodePositionRecord(a) == position::EncodePositionRecord(b);
}

// Checks what the replay tells its visitor against what it stores.
class CheckingVisitor : public pgn::ReplayVisitor {
public:
    CheckingVisitor(std::string_view text, const pgn::PositionStore& store) : text_(text), store_(store) {}

    void OnStart(const position::PositionRecord&) override {
        FUZZ_CHECK(!started_);
        started_ = true;
    }
    void OnMovePlayed(const position::PositionRecord& current, int ply) override {
        FUZZ_CHECK(started_ && !finished_);
        FUZZ_CHECK(ply == lastPly_ + 1);
        lastPly_ = ply;
        // Encoding records dominates the run time: compare the early plies and a sample.
        if (ply > 64 && ply % 64 != 0) return;
        position::PositionRecord stored;
        FUZZ_CHECK(store_.ReadPly(ply, stored));
        FUZZ_CHECK(SameRecord(stored, current));
    }
    void OnCommentOpened(std::string_view pending, const position::PositionRecord&) override {
        FUZZ_CHECK(started_ && !finished_);
        CheckInside(pending);
        ++comments_;
    }
    void OnCommentText(std::string_view text) override {
        CheckInside(text);
        FUZZ_CHECK(text.find('}') == std::string_view::npos);
    }
    void OnFinished(std::string_view pending, const position::PositionRecord&) override {
        FUZZ_CHECK(started_ && !finished_);
        CheckInside(pending);
        finished_ = true;
    }

    int LastPly() const { return lastPly_; }
    bool Finished() const { return finished_; }
    std::size_t Comments() const { return comments_; }

private:
    void CheckInside(std::string_view part) const {
        if (part.empty()) return;
        FUZZ_CHECK(part.data() >= text_.data() && part.data() + part.size() <= text_.data() + text_.size());
    }

    std::string_view text_;
    const pgn::PositionStore& store_;
    bool started_ = false;
    bool finished_ = false;
    int lastPly_ = 1;
    std::size_t comments_ = 0;
};

// A memory store whose writes fail from write number `failAt` on, as a full disk does.
class FailingStore : public pgn::MemoryPositionStore {
public:
    explicit FailingStore(std::int64_t failAt) : failAt_(failAt) {}
    bool WritePly(std::int64_t ply, const position::PositionRecord& record) override {
        if (++writes_ >= failAt_) {
            if (unsavedFrom_ > ply) unsavedFrom_ = ply;
            error_ = "No space left on device";
            return false;
        }
        return MemoryPositionStore::WritePly(ply, record);
    }
    std::int64_t UnsavedFrom() const override { return unsavedFrom_; }
    const std::string& LastError() const override { return error_; }

private:
    std::int64_t failAt_;
    std::int64_t writes_ = 0;
    std::int64_t unsavedFrom_ = std::numeric_limits<std::int64_t>::max();
    std::string error_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);

    position::PositionBuffers buffers;
    position::WriteInitialPosition(buffers[1]);
    pgn::MemoryPositionStore store;
    CheckingVisitor visitor(text, store);
    pgn::ReplayOutcome r = pgn::ReplayMovetext(text, buffers, store, &visitor);

    FUZZ_CHECK(r.LastPly >= 1);
    FUZZ_CHECK(r.LastPly == visitor.LastPly());
    FUZZ_CHECK(r.ok == r.messages.empty());
    FUZZ_CHECK(!r.ok || visitor.Finished());
    FUZZ_CHECK(r.Comments.size() == visitor.Comments());
    // Buffers 1 and 2 hold the last position stored.
    position::PositionRecord last;
    FUZZ_CHECK(store.ReadPly(r.LastPly, last));
    FUZZ_CHECK(SameRecord(last, buffers[1]));
    FUZZ_CHECK(SameRecord(buffers[1], buffers[2]));
    FUZZ_CHECK(!store.ReadPly(r.LastPly + 1, last));
    // Each comment belongs to a stored position and its "{" stands where the index says.
    int previousPly = 1;
    std::size_t previousBrace = 0;
    for (const pgn::CommentIndexEntry& c : r.Comments) {
        FUZZ_CHECK(c.AfterPly >= previousPly && c.AfterPly <= r.LastPly);
        FUZZ_CHECK(c.BracePos > previousBrace && c.BracePos <= text.size());
        FUZZ_CHECK(text[c.BracePos - 1] == '{');
        previousPly = c.AfterPly;
        previousBrace = c.BracePos;
    }
    for (const std::string& m : r.messages) FUZZ_CHECK(!m.empty());

    // The same replay into a store that fails at one of its writes: the outcome counts only
    // the positions stored, and the buffers hold the last of them.
    const std::int64_t failAt = 1 + static_cast<std::int64_t>(size % static_cast<std::size_t>(r.LastPly));
    position::PositionBuffers again;
    position::WriteInitialPosition(again[1]);
    FailingStore failing(failAt);
    pgn::ReplayOutcome f = pgn::ReplayMovetext(text, again, failing);
    FUZZ_CHECK(!f.ok);
    FUZZ_CHECK(!f.messages.empty());
    FUZZ_CHECK(f.LastPly == failAt - 1);
    if (f.LastPly >= 1) {
        position::PositionRecord expected;
        FUZZ_CHECK(store.ReadPly(f.LastPly, expected));
        FUZZ_CHECK(SameRecord(again[1], expected));
    }
    return 0;
}
