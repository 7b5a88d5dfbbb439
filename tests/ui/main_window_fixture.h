#pragma once
// A main window on a headless backend with a position store in a private directory, the
// standard board colours and the first-run settings, shown and drawn once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "forms/application.h"
#include "forms/headless_backend.h"
#include "platform/temp_dir.h"
#include "position/position_record.h"
#include "ui/main_window.h"

namespace ui::testing {

struct MainWindowFixture : ::testing::Test {
    forms::HeadlessBackend backend;
    forms::Application app{backend};
    platform::TempDir dir;
    core::AppState state;
    std::vector<std::string> exportFiles;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        state.PlyStorePath = dir.FilePath("do-zeza.tmp");
        state.GameIndexPath = dir.FilePath("ch-pgn.tmp");
        state.AnalysisStorePath = dir.FilePath("ch-ana.tmp");
        state.ConfigFilePath = dir.FilePath("do-zeza.ini");
        ASSERT_TRUE(state.PlyStoreFile.Open(state.PlyStorePath,
                                            static_cast<int>(position::kPositionRecordSize), false));
        state.WhitePieceColor = 12;
        state.BlackPieceColor = 0;
        state.WhiteSquareColor = 15;
        state.BlackSquareColor = 11;
        state.DefaultPlayer = "Zanderkoff, Quill";
    }

    // Builds and shows the window (its Load runs now) and draws the screen.
    void Open() {
        window = std::make_unique<MainWindow>(state, exportFiles);
        window->Show();
        app.Render();
    }

    // Plays the scripted events queued so far, then draws.
    void Play() {
        app.DoEvents();
        app.Render();
    }

    std::string Row(int y) { return backend.Row(y); }
};

}  // namespace ui::testing
