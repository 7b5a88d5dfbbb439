/*
 * Keeps the bytes in content and lets a test choose the failure through the capacity or the fail
 * flags, which have to be set before the output is handed over. A failing call goes through Fail,
 * which stores the reason for LastError.
 */
#pragma once
// An output in memory that can run out of room or fail to flush, cut back or commit, standing
// in for a full or failing disk in the publishing tests.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/staged_file.h"

namespace publish_test {

class FakeOutput : public platform::StagedOutput {
public:
    // The capacity is the total length allowed, the initial content included.
    explicit FakeOutput(std::string initial = {}, std::size_t capacity = std::string::npos)
        : content(std::move(initial)), capacity_(capacity) {}

    std::int64_t Size() const override { return static_cast<std::int64_t>(content.size()); }
    bool Append(std::string_view bytes) override {
        ++appends;
        // Compared first because the subtraction is unsigned and would wrap. What fits is still
        // stored before the failure, so callers have partial text to undo.
        const std::size_t room = capacity_ > content.size() ? capacity_ - content.size() : 0;
        content.append(bytes.substr(0, std::min(room, bytes.size())));
        if (bytes.size() > room) return Fail("No space left on device");
        return true;
    }
    bool Sync() override { return !failSync || Fail("Input/output error"); }
    bool TruncateTo(std::int64_t size) override {
        if (failTruncate) return Fail("Operation not permitted");
        content.resize(static_cast<std::size_t>(size));
        return true;
    }
    const std::string& LastError() const override { return error_; }
    bool Commit() override {
        if (failCommit) return Fail("Input/output error");
        committed = true;
        return true;
    }
    // Leaves content and committed as they are, so a test can see a discard that follows a commit.
    void Discard() override { discarded = true; }

    std::string content;
    bool failSync = false;
    bool failTruncate = false;
    bool failCommit = false;
    bool committed = false;
    bool discarded = false;
    int appends = 0;

private:
    bool Fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }
    std::size_t capacity_;
    std::string error_;
};

}  // namespace publish_test
