/*
 * Checks how a program path is split into directory and name, first on fixed strings and then on
 * the path of the running test itself.
 */
#include "platform/program_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ProgramDir, SplitsAtTheLastSlash) {
    struct Case {
        const char* path;
        bool ok;
        const char* directory;
        const char* name;
    };
    // A path without a slash, or with nothing after the last one, is refused and leaves both parts
    // empty.
    const Case cases[] = {
        {"/usr/local/bin/annotrix", true, "/usr/local/bin", "annotrix"},
        {"/annotrix", true, "/", "annotrix"},
        {"/opt/my games/anno trix", true, "/opt/my games", "anno trix"},
        {"annotrix", false, "", ""},
        {"/usr/bin/", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        const auto r = platform::SplitProgramPath(c.path);
        EXPECT_EQ(r.ok, c.ok) << c.path;
        EXPECT_EQ(r.value.directory, c.directory) << c.path;
        EXPECT_EQ(r.value.name, c.name) << c.path;
        // The message is empty exactly when the split succeeded.
        EXPECT_EQ(r.message.empty(), c.ok) << c.path;
    }
}

TEST(ProgramDir, FindsTheRunningTestBinary) {
    const auto r = platform::ProgramLocation();
    ASSERT_TRUE(r.ok) << r.message;
    // Ties the test to its executable: renaming the binary means changing this name as well.
    EXPECT_EQ(r.value.name, "test_platform");
    EXPECT_TRUE(std::filesystem::path(r.value.directory).is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(r.value.directory) / r.value.name));
}

}  // namespace
