// The opening explorer as a panel of the main window: opened and closed by F7 (and Esc in it),
// following the window's own stepping, playing a move and showing a game from its lists, the
// scan for a position past the index's depth, and the filter by the Find criteria with its
// progress and Esc.
#include "ui/explorer_panel.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

#include "tests/ui/main_window_fixture.h"
#include "ui/engine_panel.h"

namespace ui {
namespace {

constexpr char32_t kF7 = forms::kKeyF1 + 6;

std::string Game(const char* white, const char* result, const std::string& moves) {
    return std::string("[Event \"E\"]\n[Date \"2020.01.01\"]\n[White \"") + white +
           "\"]\n[Black \"B\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
}

// Game 4 shuffles its knights out and back for 84 plies, then plays 1. e4 d5 far past the
// index's depth.
std::string Games() {
    std::string shuffle;
    int n = 1;
    for (int i = 0; i < 21; ++i) {
        shuffle += std::to_string(n++) + ". Nf3 Nf6 ";
        shuffle += std::to_string(n++) + ". Ng1 Ng8 ";
    }
    return Game("W1", "1-0", "1. e4 e5 2. Nf3 Nc6") + Game("W2", "0-1", "1. d4 d5 2. c4") +
           Game("\u0110or\u0111evi\u0107, \u0160\u0107epan", "1/2-1/2", "1. e4 c5") + Game("W4", "1-0", shuffle + std::to_string(n) + ". e4 d5");
}

struct ExplorerPanelTest : testing::MainWindowFixture {
    std::optional<std::string> savedCache;

    void SetUp() override {
        MainWindowFixture::SetUp();
        if (const char* old = std::getenv("XDG_CACHE_HOME")) savedCache = old;
        ::setenv("XDG_CACHE_HOME", dir.FilePath("cache").c_str(), 1);
        const std::string path = dir.FilePath("games.pgn");
        std::ofstream(path, std::ios::binary) << Games();
        Open();
        ASSERT_TRUE(window->OpenPgnFile(path));
        Panel().ProgressInterval = std::chrono::milliseconds(0);
        app.Render();
    }
    void TearDown() override {
        if (savedCache)
            ::setenv("XDG_CACHE_HOME", savedCache->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    ExplorerPanel& Panel() { return *window->Explorer; }
    std::string Status() { return Panel().lblExplorerStatus.Caption(); }
    std::string FirstMove() {
        return Panel().lstExplorerMoves.RowCount() > 0 ? Panel().lstExplorerMoves.RowText(0) : "";
    }
    void OpenPanel() {
        backend.PushKey(kF7);
        Play();
        ASSERT_TRUE(Panel().On());
    }
    // The move scroll bar's right arrow, the window's own step.
    void StepOn(int times) {
        for (int i = 0; i < times; ++i) backend.PushClickOn(window->Viewer.hscPGNMove, 10, 0);
        Play();
    }
};

TEST_F(ExplorerPanelTest, F7OpensAPanelThatFollowsTheWindowsOwnSteps) {
    OpenPanel();
    EXPECT_TRUE(window->mnuVExplorer.Checked());
    EXPECT_TRUE(Panel().lstExplorerMoves.HasFocus());
    EXPECT_EQ(Status(), "4 games");
    EXPECT_EQ(FirstMove().substr(0, 20), "e4             2  50");
    // Over the header's place; the board, the viewer controls and the moves box stay.
    EXPECT_NE(Row(1).find("Opening Explorer"), std::string::npos) << Row(1);
    EXPECT_EQ(Row(1).substr(0, 11), " R  N  B  Q") << Row(1);
    EXPECT_NE(Row(9).find("PGN Viewer Controls"), std::string::npos) << Row(9);
    EXPECT_NE(Row(13).find("Moves from"), std::string::npos) << Row(13);
    // The engine's frame leaves the header's place to it, for the moves box's lowest rows.
    const forms::Frame& engine = window->EngineAnalysis->fraEngine;
    EXPECT_EQ(engine.Top() + engine.Height(), 24);

    // Game 1 steps on under the open panel: after 1. e4 two games, after 1. e4 e5 one.
    StepOn(1);
    EXPECT_EQ(Status(), "2 games");
    StepOn(1);
    EXPECT_EQ(Status(), "1 game");
    EXPECT_EQ(FirstMove().substr(0, 3), "Nf3");
    // Left and Right in its lists, and its Back button, step too.
    backend.PushKey(forms::kKeyLeft);
    Play();
    EXPECT_EQ(Status(), "2 games");
    backend.PushClickOn(Panel().cmdExplorerBack);
    Play();
    EXPECT_EQ(Status(), "4 games");

    // Esc while it has the focus closes it and gives the focus back to the window; F7 opens
    // it again and closes it from anywhere.
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_FALSE(Panel().On());
    EXPECT_FALSE(Panel().fraExplorer.Visible());
    EXPECT_TRUE(window->Viewer.hscPGNMove.HasFocus());
    EXPECT_NE(Row(1).find("Header Information"), std::string::npos) << Row(1);
    EXPECT_EQ(engine.Top(), 6);
    OpenPanel();
    window->Viewer.hscPGNMove.SetFocus();
    backend.PushKey(kF7);
    Play();
    EXPECT_FALSE(Panel().On());
    EXPECT_FALSE(window->mnuVExplorer.Checked());
}

TEST_F(ExplorerPanelTest, AMoveIsPlayedAndAGameShownFromTheLists) {
    OpenPanel();
    // Enter on the first move (e4) plays it as a move on the board: the game is analysed.
    backend.PushKey(forms::kKeyEnter);
    Play();
    EXPECT_TRUE(state.AnalysisMode);
    EXPECT_EQ(Status(), "2 games");
    EXPECT_EQ(Panel().lstExplorerGames.RowCount(), 2);
    // A long name is cut at its 14th character, not inside one, and the columns stay.
    EXPECT_EQ(Panel().lstExplorerGames.RowText(1),
              "3       \u0110or\u0111evi\u0107, \u0160\u0107ep B              1/2-1/2 2020");
    // A game is shown only while the file is browsed: the analysis stays, and the line says so.
    Panel().lstExplorerGames.SetFocus();
    backend.PushKey(forms::kKeyEnter);
    Play();
    EXPECT_TRUE(state.AnalysisMode);
    EXPECT_EQ(Status(), "A game is shown while the file is browsed");
    // After Resume, game 3 at 1. e4.
    backend.PushKey(forms::kKeyF1 + 3, false, true);  // Ctrl+F4
    Play();
    ASSERT_FALSE(state.AnalysisMode);
    StepOn(1);
    Panel().lstExplorerGames.SetFocus();
    backend.PushKey(forms::kKeyDown);
    backend.PushKey(forms::kKeyEnter);
    Play();
    EXPECT_EQ(window->Header.txtWhite.Text(), "\u0110or\u0111evi\u0107, \u0160\u0107epan");
    EXPECT_EQ(state.CurrentPly, 2);
    EXPECT_TRUE(Panel().On());
    EXPECT_EQ(Status(), "2 games");
}

TEST_F(ExplorerPanelTest, APositionPastTheIndexsDepthIsFoundByAScan) {
    OpenPanel();
    EXPECT_FALSE(Panel().cmdExplorerScan.Enabled());
    backend.PushClickOn(window->Viewer.hscPGNGame, 10, 0);
    backend.PushClickOn(window->Viewer.hscPGNGame, 10, 0);
    backend.PushClickOn(window->Viewer.hscPGNGame, 10, 0);
    Play();
    ASSERT_EQ(window->Header.txtWhite.Text(), "W4");
    StepOn(86);
    EXPECT_EQ(Status(), "No game has it in its first 80 plies: Scan for more");
    EXPECT_TRUE(Panel().cmdExplorerScan.Enabled());
    // Esc stops the scan; the index's (empty) lists stay and the line says so.
    backend.PushClickOn(Panel().cmdExplorerScan);
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_EQ(Status(), exporting::kExplorerScanCancelled);
    EXPECT_EQ(Panel().lstExplorerGames.RowCount(), 0);
    backend.PushClickOn(Panel().cmdExplorerScan);
    Play();
    EXPECT_EQ(Status(), "1 game, all plies");
    ASSERT_EQ(Panel().lstExplorerMoves.RowCount(), 1);
    EXPECT_EQ(FirstMove().substr(0, 7), "(ended)");
    EXPECT_EQ(Panel().lstExplorerGames.RowText(0).substr(0, 10), "4       W4");
}

TEST_F(ExplorerPanelTest, TheFilterReadsTheGamesWithProgressAndEscLeavesEveryGame) {
    window->Criteria.ResultOn = true;
    window->Criteria.Result = exporting::ResultChoice::WhiteWins;
    OpenPanel();
    backend.PushClickOn(Panel().cmdExplorerFilter);
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_EQ(Status(), exporting::kExplorerFilterCancelled);
    EXPECT_EQ(FirstMove().substr(0, 20), "e4             2  50");
    backend.PushClickOn(Panel().cmdExplorerFilter);
    Play();
    EXPECT_EQ(Status(), "2 games (Find criteria)");
    // Games 1 (1. e4) and 4 (1. Nf3) won by White; equal counts go by SAN.
    ASSERT_EQ(Panel().lstExplorerMoves.RowCount(), 2);
    EXPECT_EQ(Panel().lstExplorerMoves.RowText(0).substr(0, 20), "Nf3            1 100");
    EXPECT_EQ(Panel().lstExplorerMoves.RowText(1).substr(0, 20), "e4             1 100");
    EXPECT_EQ(Panel().cmdExplorerFilter.Caption(), "All games");
    // The filter stays while the game steps on, and goes with a second press.
    StepOn(1);
    EXPECT_EQ(Status(), "1 game (Find criteria)");
    backend.PushClickOn(Panel().cmdExplorerFilter);
    Play();
    EXPECT_EQ(Status(), "2 games");
}

}  // namespace
}  // namespace ui
