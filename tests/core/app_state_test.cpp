/*
 * Checks that a new application state starts empty, that settings survive a trip through it, and
 * that chosen file locations reach its path fields.
 */
#include "core/app_state.h"

#include <gtest/gtest.h>

namespace {

TEST(AppState, StartsEmptyAndCarriesEverySetting) {
    core::AppState state;
    EXPECT_EQ(state.LastPly, 0);
    EXPECT_FALSE(state.PgnMode);
    EXPECT_FALSE(state.PlyStoreFile.IsOpen());
    EXPECT_FALSE(state.PgnFile.IsOpen());
    EXPECT_TRUE(state.PieceDisplay[core::King].empty());

    core::Settings s;
    s.DefaultPlayer = "Player, A";
    s.PgnSourceFile = "/g/a.pgn";
    s.PgnDirectory = "/g";
    s.WhitePieceColor = 1;
    s.BlackPieceColor = 2;
    s.WhiteSquareColor = 3;
    s.BlackSquareColor = 4;
    s.FigurineMode = 1;
    s.ExportFiles = {"/e/x.txt"};
    core::TakeSettings(state, s);
    // The round trip compares the Settings as a whole; the export list is handed to SettingsOf as
    // an argument.
    EXPECT_EQ(core::SettingsOf(state, s.ExportFiles), s);

    // The settings file and the readme are expected under /opt/a, the working files under /tmp/r.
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
