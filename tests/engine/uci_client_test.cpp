#include "engine/uci_client.h"

#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using engine::UciClient;
namespace fs = std::filesystem;

const std::string kFakeEngine = std::string(ANNOTRIX_FIXTURES) + "/../engine/fake_uci_engine.sh";
const std::string kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// Processes whose parent is this test, zombies included.
std::vector<int> ChildProcesses() {
    std::vector<int> children;
    DIR* proc = ::opendir("/proc");
    if (!proc) return children;
    while (dirent* e = ::readdir(proc)) {
        // atoi gives 0 for names that are not numbers, so the other entries of /proc are skipped
        // here.
        const int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        // A process may end between the listing and the read (the read then fails with
        // ESRCH), so the file is read with plain calls that report that as no text.
        std::string text;
        const int fd = ::open(("/proc/" + std::string(e->d_name) + "/stat").c_str(), O_RDONLY);
        if (fd >= 0) {
            // Only the first few fields of the line are needed, so one short read is enough.
            char buffer[512];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
            ::close(fd);
        }
        // The program name stands in parentheses and may itself hold spaces or a ')', so the
        // fields are counted from the last ')'. The state and then the parent's id follow it.
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        int parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid()) children.push_back(pid);
    }
    ::closedir(proc);
    return children;
}

// Polls until `done` holds or five seconds pass; `each` sees every state on the way.
bool PollUntil(UciClient& c, const std::function<bool()>& done,
               const std::function<void()>& each = {}) {
    // The steady clock is used because a change of the system time must not shorten or stretch the
    // limit.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        // The order matters: after a poll, each sees the new state before done can end the loop,
        // so the last state is observed too.
        c.Poll();
        if (each) each();
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class UciClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep logs apart when several tests run at once.
        log = fs::temp_directory_path() / ("uci-client-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove(log);
    }
    void TearDown() override {
        fs::remove(log);
        // Local clients are destroyed when the test body ends, before TearDown, so a child found
        // here outlived its client.
        EXPECT_TRUE(ChildProcesses().empty()) << "an engine process was left behind";
    }
    std::vector<std::string> Command(const char* mode) { return {kFakeEngine, mode, log.string()}; }
    fs::path log;
};

TEST_F(UciClientTest, AnalysesAndSwitchesPositionsWithoutStaleReports) {
    {
        UciClient c;
        ASSERT_EQ(c.Start(Command("answer"), 3, 32).message, "");
        c.Analyse(kStartFen);  // before the engine is ready: sent once it is
        ASSERT_TRUE(PollUntil(c, [&] { return c.Report().depth == 5; }));
        EXPECT_EQ(c.Name(), "Fake Engine 1.0");
        ASSERT_TRUE(c.Report().score);
        EXPECT_EQ(c.Report().score->value, 15);
        EXPECT_TRUE(c.Report().score->bound);
        EXPECT_EQ(c.Report().nps, 250000);
        EXPECT_EQ(c.Report().pv, (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));

        // The old search answers "stop" with a report of its own: it never shows.
        c.Analyse(kAfterE4);
        EXPECT_FALSE(c.Report().any);
        bool staleSeen = false;
        ASSERT_TRUE(PollUntil(
            c, [&] { return c.Report().depth == 5; },
            [&] { staleSeen = staleSeen || c.Report().depth == 99; }));
        EXPECT_FALSE(staleSeen);
        EXPECT_EQ(c.Report().score->value, 25);
        EXPECT_EQ(c.AnalysedPosition(), "fen " + kAfterE4);

        // The same position again starts nothing new.
        c.Analyse(kAfterE4);
        EXPECT_TRUE(c.Report().any);
        c.Quit();
        EXPECT_EQ(c.CurrentPhase(), UciClient::Phase::Off);
        EXPECT_EQ(c.TakeFailure(), "");
    }
    const std::vector<std::string> expected = {
        "uci",
        "setoption name Threads value 3",
        "setoption name Hash value 32",
        "isready",
        "position fen " + kStartFen,
        "go infinite",
        "stop",
        "position fen " + kAfterE4,
        "go infinite",
        "stop",
        "quit",
    };
    EXPECT_EQ(Lines(log), expected);
}

TEST_F(UciClientTest, AChess960PositionSetsTheEnginesChess960Option) {
    const std::string chess960Fen = "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1";
    {
        UciClient c;
        ASSERT_EQ(c.Start(Command("answer"), 1, 16).message, "");
        c.Analyse(chess960Fen, {"b1a1"}, true);
        ASSERT_TRUE(PollUntil(c, [&] { return c.Report().depth == 5; }));
        // The same text as a standard position is a new search, with the option set back.
        c.Analyse(kStartFen, {}, false);
        ASSERT_TRUE(PollUntil(c, [&] { return c.Report().depth == 5; }));
        c.Analyse(kStartFen, {}, false);  // unchanged: nothing is sent
        c.Quit();
    }
    const std::vector<std::string> expected = {
        "uci",
        "setoption name Threads value 1",
        "setoption name Hash value 16",
        "isready",
        "setoption name UCI_Chess960 value true",
        "position fen " + chess960Fen + " moves b1a1",
        "go infinite",
        "stop",
        "setoption name UCI_Chess960 value false",
        "position fen " + kStartFen,
        "go infinite",
        "stop",
        "quit",
    };
    EXPECT_EQ(Lines(log), expected);
}

// A hash set for another machine (ENGINEHASH takes up to 1 TiB) is never passed on as it is:
// no more than the engine takes, nor than half the memory here.
TEST_F(UciClientTest, TheHashIsNoLargerThanTheEngineAndTheMachineTake) {
    {
        UciClient c;
        ASSERT_EQ(c.Start(Command("smallhash"), 1, 1 << 20).message, "");
        ASSERT_TRUE(PollUntil(c, [&] { return c.CurrentPhase() == UciClient::Phase::Ready; }));
        c.Quit();
    }
    const std::vector<std::string> lines = Lines(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "setoption name Hash value 256"), lines.end());

    constexpr std::int64_t kGiB = std::int64_t{1} << 30;
    struct Case {
        int wanted;
        std::optional<std::int64_t> engineMax;
        std::int64_t machine;
        int set;
    };
    const Case cases[] = {
        {64, 33554432, 16 * kGiB, 64},         // within every bound
        {1 << 20, 33554432, 16 * kGiB, 8192},  // half of the machine's 16 GiB
        {1 << 20, 1024, 16 * kGiB, 1024},      // the engine's largest
        {1 << 20, std::nullopt, 0, 1 << 20},   // nothing known to bound it
        {4096, 0, 1 * kGiB, 512},              // a maximum of 0 says nothing
        {64, 33554432, 1024 * 1024, 1},        // a tiny machine still gets 1 MB
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::HashToSet(c.wanted, c.engineMax, c.machine), c.set)
            << c.wanted << " " << c.engineMax.value_or(-1) << " " << c.machine;
    }
}

TEST_F(UciClientTest, PauseStopsTheSearchAndKeepsTheEngineReady) {
    UciClient c;
    ASSERT_EQ(c.Start(Command("garbage"), 1, 64).message, "");
    c.Analyse(kStartFen);
    // Junk before, inside and after the answers (a line of 1.5 MB among it) changes nothing.
    ASSERT_TRUE(PollUntil(c, [&] { return c.Report().depth == 5; }));
    EXPECT_EQ(c.Name(), "Fake Engine 1.0");
    c.Pause();
    EXPECT_FALSE(c.Report().any);
    EXPECT_EQ(c.AnalysedPosition(), "");
    // The same position reached by a move carries the move, so it is a new search.
    c.Analyse(kStartFen, {"e2e4"});
    ASSERT_TRUE(PollUntil(c, [&] { return c.Report().depth == 5; }));
    EXPECT_EQ(c.Report().score->value, 25);
    EXPECT_EQ(c.AnalysedPosition(), "fen " + kStartFen + " moves e2e4");
    // Moves that are not moves are never sent.
    c.Analyse(kStartFen, {"e2e4\nquit"});
    EXPECT_EQ(c.AnalysedPosition(), "");
    c.Quit();
    const auto lines = Lines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "stop"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "position fen " + kStartFen + " moves e2e4"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "go infinite"), 2);
}

TEST_F(UciClientTest, FailuresEndTheEngineAndAreReportedOnce) {
    struct Case {
        const char* mode;
        bool secondPosition;  // give another position once the first is analysed
        std::chrono::milliseconds engine::UciTimeouts::*deadline;  // the one cut short
        const char* failure;
    };
    const Case cases[] = {
        {"silent", false, &engine::UciTimeouts::start, "The engine did not answer at start."},
        {"noready", false, &engine::UciTimeouts::ready, "The engine did not get ready."},
        {"crash", false, &engine::UciTimeouts::quit, "The engine ended unexpectedly."},
        {"nostop", true, &engine::UciTimeouts::stop, "The engine did not answer stop."},
    };
    for (const Case& k : cases) {
        engine::UciTimeouts timeouts;
        timeouts.*k.deadline = 300ms;
        UciClient c(timeouts);
        ASSERT_EQ(c.Start(Command(k.mode), 1, 16).message, "") << k.mode;
        c.Analyse(kStartFen);
        if (k.secondPosition) {
            ASSERT_TRUE(PollUntil(c, [&] { return c.Report().any; })) << k.mode;
            c.Analyse(kAfterE4);
        }
        ASSERT_TRUE(PollUntil(c, [&] { return c.CurrentPhase() == UciClient::Phase::Failed; }))
            << k.mode;
        EXPECT_FALSE(c.Running()) << k.mode;
        EXPECT_TRUE(ChildProcesses().empty()) << k.mode;
        EXPECT_EQ(c.TakeFailure(), k.failure) << k.mode;
        EXPECT_EQ(c.TakeFailure(), "") << k.mode;
        EXPECT_FALSE(c.Report().any) << k.mode;
    }
}

TEST_F(UciClientTest, AnEngineThatIgnoresQuitIsKilledAfterItsSecond) {
    engine::UciTimeouts quick;
    quick.quit = 300ms;
    UciClient c(quick);
    ASSERT_EQ(c.Start(Command("slowquit"), 1, 16).message, "");
    ASSERT_TRUE(PollUntil(c, [&] { return c.CurrentPhase() == UciClient::Phase::Ready; }));
    const auto before = std::chrono::steady_clock::now();
    c.BeginQuit();
    // Poll ends it without ever waiting itself.
    ASSERT_TRUE(PollUntil(c, [&] { return !c.Running(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
    EXPECT_EQ(c.CurrentPhase(), UciClient::Phase::Off);
    EXPECT_EQ(c.TakeFailure(), "");
}

TEST_F(UciClientTest, AMissingProgramIsSaidAndNothingRuns) {
    UciClient c;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"/nonexistent/dir/engine"},
          std::vector<std::string>{"no-such-engine-anywhere-at-all"},
          std::vector<std::string>{"/dev/null"}}) {
        const platform::Status started = c.Start(command, 1, 16);
        EXPECT_FALSE(started.ok) << command[0];
        const std::string& why = started.message;
        EXPECT_NE(why, "") << command[0];
        EXPECT_NE(why.find(command[0]), std::string::npos) << why;
        EXPECT_FALSE(c.Running());
        EXPECT_EQ(c.CurrentPhase(), UciClient::Phase::Off);
    }
}

}  // namespace
