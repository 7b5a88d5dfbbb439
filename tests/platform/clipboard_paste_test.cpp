// Reading the clipboard through the desktop session's paste tool: the tool chosen by session
// and PATH, its arguments and output, and nothing when there is no tool or it fails.
#include "platform/clipboard_paste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ClipboardPasteTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "clipboard-paste-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    // A tool that prints its arguments and then `output`, exiting with `status`.
    void Tool(const std::string& name, const std::string& output, int status = 0) {
        const fs::path p = dir / name;
        std::ofstream(p) << "#!/bin/sh\nprintf '%s|' \"$@\"\nprintf '%s' '" << output
                         << "'\nexit " << status << "\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    platform::ClipboardEnvironment Env(const std::string& display, const std::string& wayland = "") {
        platform::ClipboardEnvironment env;
        env.display = display;
        env.waylandDisplay = wayland;
        env.path = dir.string();
        return env;
    }
};

TEST_F(ClipboardPasteTest, TheSessionsToolGivesTheText) {
    Tool("xclip", "8/8/8/8/8/8/8/K1k5 w - - 0 1");
    Tool("wl-paste", "from wayland");
    EXPECT_EQ(platform::ReadClipboardText(Env(":0")),
              "-selection|clipboard|-out|8/8/8/8/8/8/8/K1k5 w - - 0 1");
    EXPECT_EQ(platform::ReadClipboardText(Env("", "wayland-0")),
              "--no-newline|--type|text/plain|from wayland");
    fs::remove(dir / "xclip");
    Tool("xsel", "x");
    EXPECT_EQ(platform::ReadClipboardText(Env(":0")), "--clipboard|--output|x");
}

TEST_F(ClipboardPasteTest, NoSessionNoToolOrAFailingToolGiveNothing) {
    Tool("xclip", "text");
    EXPECT_FALSE(platform::ReadClipboardText(Env("")).has_value());
    EXPECT_FALSE(platform::ReadClipboardText(Env("", "wayland-0")).has_value());  // no wl-paste
    Tool("xclip", "half", 1);
    EXPECT_FALSE(platform::ReadClipboardText(Env(":0")).has_value());
}

}  // namespace
