// Writing do-zeza.ini killed with SIGKILL before every step of the replacement in turn (and
// after the last): the file holds, byte for byte, either the old settings or the new ones, and
// reads back; a first run killed while creating the file leaves no file or a complete one.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "../platform/crash_run.h"
#include "../platform/small_disk.h"
#include "core/configuration.h"
#include "platform/atomic_file.h"
#include "platform/temp_dir.h"

namespace {

int KillingStep(const char* step) {
    crash_test::CountStep(step);
    return 0;
}

core::Settings OldSettings() {
    core::Settings s;
    s.DefaultPlayer = "Old, Player";
    s.PgnSourceFile = "/games/old.pgn";
    s.WhitePieceColor = 12;
    s.ExportFiles = {"a.txt", "b.txt"};
    return s;
}

core::Settings NewSettings() {
    core::Settings s = OldSettings();
    s.DefaultPlayer = "New, Player";
    s.PgnSourceFile = "/games/a much longer name of the new file.pgn";
    s.FigurineMode = 1;
    s.ExportFiles = {"c.txt", "a.txt", "b.txt"};
    return s;
}

// Names in the directory other than the settings file: what a kill left behind.
int OtherEntries(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename() != "do-zeza.ini") ++n;
    }
    return n;
}

TEST(ConfigurationKillTest, KilledAtEveryStepTheFileIsOldOrNewAndReads) {
    for (const bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "first run, no file yet" : "replacing the file");
        platform::TempDir dir;
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        const std::string path = dir.FilePath("do-zeza.ini");
        const std::string oldText = core::ConfigurationText(OldSettings());
        const std::string newText = core::ConfigurationText(NewSettings());

        int kills = 0, leftovers = 0;
        bool finished = false;
        for (int n = 1; n < 100 && !finished; ++n) {
            std::filesystem::remove_all(dir.Path());
            std::filesystem::create_directory(dir.Path());
            if (!firstRun) disk_test::WriteFile(path, oldText);
            const crash_test::ChildRun run = crash_test::RunKilledAfter(n, [&] {
                platform::SetAtomicFileStepHook(KillingStep);
                core::Settings s = NewSettings();
                return core::WriteConfiguration(s, path).ok ? 0 : 1;
            });
            SCOPED_TRACE("kill at step " + std::to_string(n) + ": " + run.notes);
            if (run.exited) {
                ASSERT_EQ(run.exitCode, 0);
                finished = true;
            } else {
                ASSERT_TRUE(run.killed);
                ++kills;
            }
            const bool exists = disk_test::FileExists(path);
            const std::string now = disk_test::ReadFile(path);
            if (finished) {
                EXPECT_EQ(now, newText);
            } else if (firstRun && !exists) {
                // Nothing was there and nothing is: the next start creates the file.
            } else {
                EXPECT_TRUE(now == (firstRun ? newText : oldText) || now == newText) << now;
            }
            leftovers += OtherEntries(dir.Path());

            // The next start reads the file (or creates it) without a complaint.
            const core::ConfigurationReadResult read = core::ReadConfiguration(path);
            EXPECT_EQ(read.message, "");
            if (exists) {
                core::Settings expected = now == newText ? NewSettings() : OldSettings();
                core::ApplyColourRule(expected);
                EXPECT_EQ(read.settings, expected);
            }
        }
        EXPECT_TRUE(finished);
        EXPECT_GE(kills, 7);
        std::cout << "[          ] do-zeza.ini " << (firstRun ? "created" : "replaced") << ": killed "
                  << kills << " times, nothing lost; temporary files left by the kills: "
                  << leftovers << "\n";
    }
}

}  // namespace
