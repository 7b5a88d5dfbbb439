/*
 * Drives the engine panel of the main window against a shell-script engine, or a path where there
 * is none. A test fills in the engine setting, opens the window and clicks the menu item; from
 * there it calls the panel's Tick() itself until the awaited state appears. Results are read in
 * three places: the panel's labels, the rendered screen rows, and a log whose path goes to the
 * engine on its command line. Message boxes are recorded by the backend, which also takes queued
 * answers.
 */
#include "ui/engine_panel.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "forms/message_box.h"
#include "tests/ui/main_window_fixture.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kFakeEngine = std::string(ANNOTRIX_FIXTURES) + "/../engine/fake_uci_engine.sh";

struct EnginePanelTest : testing::MainWindowFixture {
    fs::path log;

    void SetUp() override {
        MainWindowFixture::SetUp();
        log = fs::path(dir.FilePath("engine.log"));
    }
    void UseEngine(const std::string& mode) {
        state.EngineSetting = "'" + kFakeEngine + "' " + mode + " '" + log.string() + "'";
    }
    EnginePanel& Panel() { return *window->EngineAnalysis; }

    // Lets the panel look at the window and the engine until `done` holds (five seconds at
    // most), then draws the screen.
    bool TickUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            // Tick() comes before the check, so a condition that already holds still gets one look
            // at the window. Old labels can satisfy a wait, so `done` has to name something that
            // only the new state shows.
            Panel().Tick();
            if (done()) {
                app.Render();
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        app.Render();
        return false;
    }
    std::string Status() { return Panel().lblEngineStatus.Caption(); }
    std::string Line() { return Panel().lblEngineLine.Caption(); }
    // Counts lines equal to `wanted` as a whole, so "stop" is not found inside a longer line. The
    // file is read afresh on each call, which lets a wait poll it, and a log that does not exist
    // yet counts as 0.
    int LogCount(const std::string& wanted) {
        std::ifstream in(log);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line == wanted;
        return n;
    }
};

TEST_F(EnginePanelTest, FollowsTheShownPositionAndStopsWhenSwitchedOff) {
    UseEngine("answer");
    Open();
    std::vector<std::string> before;
    for (int y = 0; y < 25; ++y) before.push_back(Row(y));
    Panel().mnuVEngine.RaiseClick();
    EXPECT_TRUE(Panel().mnuVEngine.Checked());
    EXPECT_EQ(app.PollIntervalMs, kEnginePollMs);
    ASSERT_TRUE(TickUntil([&] { return Status().starts_with("Depth 5"); })) << Status();
    EXPECT_EQ(Status(), "Depth 5  +0.15  250 kN/s");
    EXPECT_EQ(Line(), "1. e4 e5 2. Nf3");
    EXPECT_EQ(Panel().fraEngine.Caption(), "Engine Analysis: Fake Engine 1.0");
    // The frame lies over the lower header rows: the board and the moves frame stay clear.
    EXPECT_NE(Row(8).find("Depth 5  +0.15  250 kN/s"), std::string::npos) << Row(8);
    EXPECT_NE(Row(9).find("1. e4 e5 2. Nf3"), std::string::npos) << Row(9);
    // Only the first 24 columns of rows 1 to 8 are compared, as what lies to their right may
    // change. Rows 9 and 10 are left out, and from 11 on whole rows must match.
    for (int y = 1; y <= 8; ++y) EXPECT_EQ(Row(y).substr(0, 24), before[y].substr(0, 24)) << y;
    for (int y = 11; y < 25; ++y) EXPECT_EQ(Row(y), before[y]) << y;

    // A move on the board: Black to move now, the score still from White's side. The engine
    // is given the game from its start, as no pawn has moved yet.
    window->OnSquareMouseDown(62, forms::kLeftButton, 0, 0, 0);
    // Squares count from 0 at a8, rank by rank: 62 = 7*8 + 6 is g1 and 45 = 5*8 + 5 is f3, so the
    // two clicks play Nf3.
    window->OnSquareMouseDown(45, forms::kLeftButton, 0, 0, 0);
    ASSERT_EQ(state.CurrentPly, 2);
    // The label already starts with "Depth 5" from the first position, so the wait looks for the
    // new score instead.
    ASSERT_TRUE(TickUntil([&] { return Status().find("-0.25") != std::string::npos; })) << Status();
    EXPECT_EQ(Line(), "1... e5");
    EXPECT_EQ(LogCount("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves g1f3"), 1);

    // Setup mode pauses and hides the frame; leaving it analyses the set-up position.
    backend.PushBoxAnswer(forms::kIdYes);
    window->OnSetupMode();
    ASSERT_TRUE(window->mnuESetup.Checked());
    // One stop came with the move and one comes with setup mode, hence 2.
    EXPECT_TRUE(TickUntil([&] { return LogCount("stop") == 2; }));
    EXPECT_FALSE(Panel().fraEngine.Visible());
    window->OnResumeFromSetup();
    ASSERT_FALSE(window->mnuESetup.Checked());
    ASSERT_TRUE(TickUntil([&] { return Status().starts_with("Depth 5"); })) << Status();
    EXPECT_TRUE(Panel().fraEngine.Visible());
    // Three searches: the start position, the one after Nf3 and the one left by setup mode.
    EXPECT_EQ(LogCount("go infinite"), 3);

    Panel().mnuVEngine.RaiseClick();
    EXPECT_FALSE(Panel().fraEngine.Visible());
    ASSERT_TRUE(TickUntil([&] { return app.PollIntervalMs < 0; }));
    EXPECT_EQ(LogCount("quit"), 1);
    EXPECT_EQ(backend.Boxes().size(), 1u);  // only the question before setup mode
}

TEST_F(EnginePanelTest, AnAnalysisLineGoesToTheEngineWithTheGameBeforeIt) {
    // No pawn moves: the engine is given every move since the start, the game's and then the
    // analysis's.
    const std::string pgnPath = dir.FilePath("knights.pgn");
    std::ofstream(pgnPath, std::ios::binary) << "[Event \"Knights\"]\n[Result \"*\"]\n\n1. Nf3 Nf6 2. Ng1 *\n";
    UseEngine("answer");
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    // Value 3 is the position after two half-moves, 1. Nf3 Nf6: CurrentPly is one more than the
    // number of half-moves played.
    window->Viewer.hscPGNMove.SetValue(3);
    ASSERT_EQ(state.CurrentPly, 3);
    Panel().mnuVEngine.RaiseClick();
    ASSERT_TRUE(TickUntil([&] { return Status().starts_with("Depth 5"); })) << Status();
    EXPECT_EQ(LogCount("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves g1f3 g8f6"), 1);

    ASSERT_TRUE(window->StartAnalysis());
    window->OnSquareMouseDown(45, forms::kLeftButton, 0, 0, 0);  // Nf3 back to g1
    window->OnSquareMouseDown(62, forms::kLeftButton, 0, 0, 0);
    ASSERT_EQ(state.CurrentPly, 4);
    ASSERT_TRUE(TickUntil([&] { return Status().find("-0.25") != std::string::npos; })) << Status();
    EXPECT_EQ(LogCount("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves g1f3 g8f6 f3g1"), 1);
}

TEST_F(EnginePanelTest, NoEngineIsOneMessageAndNothingElse) {
    state.EngineSetting = "/nonexistent/engines/uci-engine --fast";
    Open();
    const std::string board = Row(1);
    Panel().mnuVEngine.RaiseClick();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_NE(backend.Boxes()[0].text.find("No chess engine could be started (/nonexistent/engines/uci-engine"),
              std::string::npos)
        << backend.Boxes()[0].text;
    EXPECT_FALSE(Panel().mnuVEngine.Checked());
    EXPECT_FALSE(Panel().fraEngine.Visible());
    EXPECT_LT(app.PollIntervalMs, 0);
    app.Render();
    EXPECT_EQ(Row(1), board);
}

TEST_F(EnginePanelTest, ACrashIsReportedOnceAndSwitchesTheAnalysisOff) {
    UseEngine("crash");
    Open();
    Panel().mnuVEngine.RaiseClick();
    // The box comes up during a tick, so its answer is queued before the ticking starts.
    backend.PushBoxAnswer(forms::kIdOk);
    ASSERT_TRUE(TickUntil([&] { return !Panel().mnuVEngine.Checked(); }));
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text,
              "The engine ended unexpectedly. Engine analysis is switched off.");
    EXPECT_FALSE(Panel().fraEngine.Visible());
    EXPECT_LT(app.PollIntervalMs, 0);
    // Further ticks of the switched-off panel must not report the crash again.
    for (int i = 0; i < 5; ++i) Panel().Tick();
    EXPECT_EQ(backend.Boxes().size(), 1u);
}

}  // namespace
}  // namespace ui
