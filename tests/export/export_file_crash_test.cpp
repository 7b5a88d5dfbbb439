// An export file written by the single export, killed with SIGKILL at every step in turn:
// an overwrite leaves the old content or the new, never a mix or a short file; an append
// leaves the old content followed by nothing or by the whole new text.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "../platform/crash_run.h"
#include "../platform/small_disk.h"
#include "platform/append_file.h"
#include "export/export_single.h"
#include "platform/atomic_file.h"
#include "platform/temp_dir.h"

namespace {

// The hook always returns 0, so it never reports a failure of its own to the atomic writer; its
// effect is the step count that RunKilledAfter works with.
int KillingStep(const char* step) {
    crash_test::CountStep(step);
    return 0;
}

// The real append file, each operation counted as one step of the crash run.
class KillingOutput final : public platform::AppendOutput {
public:
    // Holds the file by reference, so the AppendFile must outlive this wrapper.
    explicit KillingOutput(platform::AppendFile& file) : file_(file) {}
    std::int64_t Size() const override { return file_.Size(); }
    bool Append(std::string_view bytes) override { return Step("append", file_.Append(bytes)); }
    bool Sync() override { return Step("sync", file_.Sync()); }
    bool TruncateTo(std::int64_t size) override { return Step("truncate", file_.TruncateTo(size)); }
    const std::string& LastError() const override { return file_.LastError(); }

private:
    // The real operation is evaluated as an argument, so it has already run when its step is
    // counted. A kill at "append" therefore falls after the bytes were handed over and before the
    // next operation starts.
    static bool Step(const char* name, bool ok) {
        crash_test::CountStep(name);
        return ok;
    }
    platform::AppendFile& file_;
};

const std::string kOld = "[Event \"old\"]\r\n\r\n1. e4 *\r\n";

// Builds 56890 bytes: 2000 lines of 25 characters plus the digits of their number. Each line
// differs, so a short or mixed file cannot equal the whole text.
std::string NewText() {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of the new export\r\n";
    return text;
}

int EntriesIn(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(ExportFileKillTest, OverwriteKilledAtEveryStepLeavesTheOldOrTheNewFile) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    const std::string out = dir.FilePath("export.pgn");
    const std::string text = NewText();
    int kills = 0;
    bool finished = false;
    // Step n is where the child is to be killed. Once n lies beyond the last step the child exits
    // by itself and the loop ends; the bound of 100 turns a run that never finishes into a failed
    // check below.
    for (int n = 1; n < 100 && !finished; ++n) {
        // A killed child may leave a temporary file, which would spoil the count of entries after
        // the finished run, so every round starts from an empty directory.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directory(dir.Path());
        disk_test::WriteFile(out, kOld);
        const crash_test::ChildRun run = crash_test::RunKilledAfter(n, [&] {
            platform::SetAtomicFileStepHook(KillingStep);
            return exporting::OverwriteExportText(out, text).ok ? 0 : 1;
        });
        SCOPED_TRACE("kill at step " + std::to_string(n) + ": " + run.notes);
        if (run.exited) {
            ASSERT_EQ(run.exitCode, 0);
            finished = true;
        } else {
            ASSERT_TRUE(run.killed);
            ++kills;
        }
        const std::string now = disk_test::ReadFile(out);
        // Compared inside EXPECT_TRUE so that a failure prints the size, not the whole content of
        // both files.
        EXPECT_TRUE(now == kOld || now == text) << now.size() << " bytes";
        if (finished) {
            EXPECT_TRUE(now == text);
            EXPECT_EQ(EntriesIn(dir.Path()), 1);
        }
    }
    EXPECT_TRUE(finished);
    // Without this lower bound the test would pass even if the hook were never called: the first
    // run would then exit normally with no kill at all.
    EXPECT_GE(kills, 7);
    std::cout << "[          ] export overwrite killed " << kills << " times, nothing lost\n";
}

TEST(ExportFileKillTest, AppendKilledAtEveryStepKeepsTheOldContentFirst) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    const std::string out = dir.FilePath("export.pgn");
    const std::string text = NewText();
    int kills = 0;
    bool finished = false;
    for (int n = 1; n < 100 && !finished; ++n) {
        disk_test::WriteFile(out, kOld);
        const crash_test::ChildRun run = crash_test::RunKilledAfter(n, [&] {
            platform::AppendFile file;
            // Exit code 2 tells a file that could not be opened from an append that failed, which
            // gives 1.
            if (!file.Open(out)) return 2;
            KillingOutput output(file);
            return exporting::AppendExportTextTo(output, out, text).ok ? 0 : 1;
        });
        SCOPED_TRACE("kill at step " + std::to_string(n) + ": " + run.notes);
        if (run.exited) {
            ASSERT_EQ(run.exitCode, 0);
            finished = true;
        } else {
            ASSERT_TRUE(run.killed);
            ++kills;
        }
        const std::string now = disk_test::ReadFile(out);
        EXPECT_TRUE(now == kOld || now == kOld + text) << now.size() << " bytes";
        if (finished) {
            EXPECT_TRUE(now == kOld + text);
        }
    }
    EXPECT_TRUE(finished);
    // Append and sync are steps of their own, so a successful append has to offer at least two
    // places to be killed.
    EXPECT_GE(kills, 2);
    std::cout << "[          ] export append killed " << kills << " times, nothing lost\n";
}

}  // namespace
