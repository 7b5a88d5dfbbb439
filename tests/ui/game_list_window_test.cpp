// The Game List on a headless screen: its headings and rows, a page at a time, the ends, a
// player's name typed, the Find criteria's filter, and Enter showing the chosen game in the
// main window; the game and ply scroll bars turning a page.
#include <fstream>
#include <string>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "ui/game_list_window.h"

namespace ui::testing {
namespace {

struct GameListWindowTest : MainWindowFixture {
    std::string path;
    // 60 games: game n between "Player n" and "Rival n"; every third one won by White, and
    // game 45 between Zeta and Omega.
    void WriteGames() {
        path = dir.FilePath("many.pgn");
        std::ofstream out(path, std::ios::binary);
        for (int n = 1; n <= 60; ++n) {
            const bool special = n == 45;
            out << "[Event \"Club " << n << "\"]\n[Date \"2024.01." << (n % 28 + 1) << "\"]\n"
                << "[White \"" << (special ? std::string("Zeta") : "Player " + std::to_string(n))
                << "\"]\n[Black \"" << (special ? std::string("Omega") : "Rival " + std::to_string(n))
                << "\"]\n[Result \"" << (n % 3 == 0 ? "1-0" : "*") << "\"]\n[ECO \"B" << 10 + n % 90
                << "\"]\n\n1. e4 e5 2. Nf3 " << (n % 3 == 0 ? "1-0" : "*") << "\n\n";
        }
    }
    GameListWindow& List() { return *list; }
    std::unique_ptr<GameListWindow> list;
    // The list's row r (0 = the headings) on screen, inside the window's border: the form is
    // at row 1, the grid at the top of its client area.
    std::string ListRow(int r) { return backend.Row(2 + r).substr(std::string("\u2551").size()); }
};

TEST_F(GameListWindowTest, RowsPagesAndTheEnds) {
    WriteGames();
    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));
    list = std::make_unique<GameListWindow>(state.PgnFile, state.GameIndexFile);
    exporting::SelectionCriteria none;
    backend.PushAction([&] {
        app.Render();
        EXPECT_NE(ListRow(0).find("Game     White          Black          Result  Date"), std::string::npos)
            << ListRow(0);
        EXPECT_NE(ListRow(0).find("Event      ECO Moves"), std::string::npos) << ListRow(0);
        EXPECT_EQ(ListRow(1).substr(0, 78),
                  "       1 Player 1       Rival 1        *       2024.01.2  Club 1     B11     2");
        EXPECT_EQ(backend.CellAt(4, 3).bg, 1);  // the chosen row
    });
    backend.PushKey(forms::kKeyPageDown);
    backend.PushAction([&] {
        EXPECT_EQ(List().grdGames.Paging().Top(), 19);
        EXPECT_EQ(List().grdGames.Paging().Chosen(), 19);
        app.Render();
        EXPECT_EQ(ListRow(1).substr(0, 17), "      19 Player 1");
    });
    backend.PushKey(forms::kKeyEnd);
    backend.PushAction([&] { EXPECT_EQ(List().grdGames.Paging().Chosen(), 60); });
    backend.PushKey(forms::kKeyHome);
    backend.PushKey(forms::kKeyDown);
    backend.PushKey(forms::kKeyEscape);
    EXPECT_EQ(List().ShowList(state.PgnGameCount, 1, none), 0);  // closed without a game
    EXPECT_EQ(List().grdGames.Paging().Chosen(), 2);
}

TEST_F(GameListWindowTest, ANameTypedTheFilterAndEnterShowTheGame) {
    WriteGames();
    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));
    window->Criteria.ResultOn = true;  // the Find criteria: White wins
    window->Criteria.Result = exporting::ResultChoice::WhiteWins;
    backend.PushCtrl('g');
    backend.PushText("ze");
    backend.PushAction([&] {
        forms::Form* shown = app.ActiveForm();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Caption(), "Game List");
        app.Render();
        EXPECT_NE(backend.Text().find("Player: ze"), std::string::npos);
    });
    backend.PushKey(forms::kKeyEnter);
    Play();
    EXPECT_EQ(state.CurrentGameRecord.GameNumber, 45);
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 45);
    EXPECT_EQ(window->Header.txtWhite.Text(), "Zeta");

    // Only the games the criteria match: 3, 6, 9, ...; a page down finds more as needed.
    backend.PushCtrl('g');
    backend.PushAlt('o');
    backend.PushAction([&] {
        forms::Form* shown = app.ActiveForm();
        ASSERT_NE(shown, nullptr);
        app.Render();
        EXPECT_EQ(ListRow(1).substr(0, 17), "       3 Player 3");
        EXPECT_EQ(ListRow(2).substr(0, 17), "       6 Player 6");
    });
    backend.PushKey(forms::kKeyPageDown);
    backend.PushKey(forms::kKeyEnter);
    Play();
    EXPECT_EQ(state.CurrentGameRecord.GameNumber, 57);  // entry 19 of the matches
}

TEST_F(GameListWindowTest, TheScrollBarsTurnAPage) {
    WriteGames();
    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));
    window->Viewer.hscPGNGame.SetFocus();
    backend.PushKey(forms::kKeyPageDown);
    Play();
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 1 + kGameListRows);
    EXPECT_EQ(window->Viewer.hscPGNMove.LargeChange(), 20);
}

}  // namespace
}  // namespace ui::testing
