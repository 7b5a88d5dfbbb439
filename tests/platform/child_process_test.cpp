// The engine's child process and whatever it starts itself: nothing of it outlives the
// engine, and all of it stops while the program is suspended.
#include "platform/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/child_groups.h"

namespace {

using namespace std::chrono_literals;

// The state letter of process `pid` in /proc (R, S, T, ...); 0 when it is gone or only a
// zombie waiting to be reaped.
char StateOf(pid_t pid) {
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY);
    if (fd < 0) return 0;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return 0;
    const std::string text(buffer, static_cast<std::size_t>(n));
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return 0;
    const char state = text[close + 2];
    return state == 'Z' || state == 'X' ? 0 : state;
}

// Waits up to five seconds for `pid` to be in a state `wanted` accepts.
template <typename Wanted>
bool Becomes(pid_t pid, Wanted wanted) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!wanted(StateOf(pid))) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}
bool Ends(pid_t pid) {
    return Becomes(pid, [](char s) { return s == 0; });
}

// Starts a shell as the engine that starts a helper (a long sleep) and writes its pid.
pid_t StartWithHelper(platform::ChildProcess& child, const std::string& then) {
    if (!child.Start({"/bin/sh", "-c", "sleep 1000 & echo $!; " + then}).empty()) return -1;
    std::string out;
    while (out.find('\n') == std::string::npos) {
        if (!child.WaitReadable(5000) || !child.ReadAvailable(out)) break;
    }
    return static_cast<pid_t>(std::atoi(out.c_str()));
}

TEST(ChildProcessTest, WhatTheEngineStartedEndsWithIt) {
    struct Case {
        const char* name;
        const char* then;  // what the engine does once its helper runs
        bool quit;         // it is told to end (a line on its input) and reaped, not killed
    };
    const Case cases[] = {
        {"ends when told, its helper still running", "read line; exit 0", true},
        {"forks and ends at once", "exit 0", true},
        {"killed while its helper runs", "read line", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ChildProcess child;
        const pid_t helper = StartWithHelper(child, c.then);
        ASSERT_GT(helper, 0);
        ASSERT_NE(StateOf(helper), 0);
        if (c.quit) {
            child.Write("quit\n");
            const auto end = std::chrono::steady_clock::now() + 5s;
            while (!child.Reaped() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(10ms);
            }
            ASSERT_FALSE(child.Started());
        } else {
            child.Kill();
        }
        EXPECT_TRUE(Ends(helper));
        child.Kill();  // nothing left to signal: harmless
    }
}

TEST(ChildProcessTest, TheEngineAndItsHelpersStopWhileTheProgramIsSuspended) {
    platform::ChildProcess child;
    const pid_t helper = StartWithHelper(child, "while :; do :; done");
    ASSERT_GT(helper, 0);
    platform::StopChildGroups();
    EXPECT_TRUE(Becomes(helper, [](char s) { return s == 'T'; }));
    platform::ContinueChildGroups();
    EXPECT_TRUE(Becomes(helper, [](char s) { return s != 'T' && s != 0; }));
    child.Kill();
    EXPECT_TRUE(Ends(helper));
}

}  // namespace
