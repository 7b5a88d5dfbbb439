// Writing do-zeza.ini on a full disk: the reason comes back for the user, the old file stays
// byte for byte and no temporary file is left; once there is room the write succeeds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "../platform/small_disk.h"
#include "core/configuration.h"
#include "platform/atomic_file.h"
#include "platform/temp_dir.h"

namespace {

// The number of entries makes the old and the new text differ, so a comparison of bytes shows
// which of them the file holds. Counts up to 9 fit the export slots.
core::Settings SettingsWithList(int entries) {
    core::Settings s;
    s.DefaultPlayer = "Full, Disk";
    for (int i = 0; i < entries; ++i) s.ExportFiles.push_back("/exports/file number " + std::to_string(i) + ".txt");
    return s;
}

// Hidden names count too, so a temporary file left behind raises the number whatever it is called.
int EntriesIn(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(ConfigurationDiskFullTest, FullTmpfsKeepsTheOldFileAndSaysWhy) {
    disk_test::SmallDisk disk(64 * 1024);
    REQUIRE_SMALL_DISK(disk);
    const std::string path = disk.PathOf("do-zeza.ini");
    core::Settings old = SettingsWithList(2);
    ASSERT_EQ(core::WriteConfiguration(old, path).message, "");
    const std::string oldText = disk_test::ReadFile(path);
    // The old file has to be written before this: with no room left, the first write would fail as
    // well.
    disk.FillLeaving(0);

    core::Settings next = SettingsWithList(9);
    const std::string message = core::WriteConfiguration(next, path).message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
    EXPECT_EQ(disk_test::ReadFile(path), oldText);
    EXPECT_EQ(EntriesIn(disk.PathOf("")), 2);  // the file and the filler

    disk.Unfill();
    // The same settings go in again, so the failed attempt must not have spoiled them.
    EXPECT_EQ(core::WriteConfiguration(next, path).message, "");
    EXPECT_EQ(disk_test::ReadFile(path), core::ConfigurationText(next));
}

// A step hook returns 0 to let the step go on or an errno value to make it fail, so only the step
// named "write" fails here.
int FullDiskAtWrite(const char* step) { return std::strcmp(step, "write") == 0 ? ENOSPC : 0; }

TEST(ConfigurationDiskFullTest, FailingWriteKeepsTheOldFileAndSaysWhy) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    const std::string path = dir.FilePath("do-zeza.ini");
    core::Settings old = SettingsWithList(1);
    ASSERT_EQ(core::WriteConfiguration(old, path).message, "");
    const std::string oldText = disk_test::ReadFile(path);

    // Set only after the old file is written, and taken away right after the failing write, so
    // that neither the setup nor later tests in this process meet the full disk.
    platform::SetAtomicFileStepHook(FullDiskAtWrite);
    core::Settings next = SettingsWithList(5);
    const std::string message = core::WriteConfiguration(next, path).message;
    platform::SetAtomicFileStepHook(nullptr);
    EXPECT_EQ(message, "Cannot write " + path + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(disk_test::ReadFile(path), oldText);
    // Just the settings file: the temporary file of the failed write is gone.
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

}  // namespace
