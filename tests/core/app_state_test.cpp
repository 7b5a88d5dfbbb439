/*
 * Checks that settings taken into the application state come back equal to the original, and that
 * chosen file locations reach the matching path fields of the same state.
 */
#include "core/app_state.h"

#include <gtest/gtest.h>

namespace {

TEST(AppState, CarriesEverySettingThereAndBack) {
    // Every field away from its default, so that one the state drops or mixes up comes back
    // different.
    core::Settings s;
    s.DefaultPlayer = "Player, A";
    s.PgnSourceFile = "/g/a.pgn";
    s.PgnDirectory = "/g";
    s.WhitePieceColor = 1;
    s.BlackPieceColor = 2;
    s.WhiteSquareColor = 3;
    s.BlackSquareColor = 4;
    s.FigurineMode = 1;
    s.ExportFiles = {"/e/x.txt", "/e/y.txt"};
    s.BoardFlipped = true;
    s.LastMoveColor = 5;
    s.CheckColor = 6;
    s.Engine = "/usr/games/stockfish";
    s.EngineThreads = "2";
    s.EngineHash = "64";
    s.EngineLines = "3";
    // A value equal to its default would let a dropped field go unnoticed, so both colours are
    // first shown to differ from theirs.
    ASSERT_NE(s.LastMoveColor, core::Settings{}.LastMoveColor);
    ASSERT_NE(s.CheckColor, core::Settings{}.CheckColor);
    core::AppState state;
    core::TakeSettings(state, s);
    EXPECT_EQ(core::SettingsOf(state, s.ExportFiles), s);

    // With these inputs the ini and readme files are expected under /opt/a, and the working files
    // under the second argument, /tmp/r.
    const auto where = core::ChooseFileLocations({"/opt/a", true, true, true, "", "/h"}, "/tmp/r");
    core::SetFileLocations(state, where);
    EXPECT_EQ(state.ConfigFilePath, "/opt/a/do-zeza.ini");
    EXPECT_EQ(state.PlyStorePath, "/tmp/r/do-zeza.tmp");
    EXPECT_EQ(state.AnalysisStorePath, "/tmp/r/ch-ana.tmp");
    EXPECT_EQ(state.GameIndexPath, "/tmp/r/ch-pgn.tmp");
    EXPECT_EQ(state.ReadmePath, "/opt/a/readme.txt");
    EXPECT_EQ(state.DiagnosticsDumpPath, "/tmp/r/TempData.Tmp");
}

}  // namespace
