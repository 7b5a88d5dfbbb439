// The main window as drawn: the board, the frames of each mode, their captions and colours,
// and the menu items each mode shows.
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace ui::testing {
namespace {

struct LayoutTest : MainWindowFixture {
    // Whether some screen row shows both texts, the first before the second.
    bool RowWith(const std::string& first, const std::string& second) {
        for (int y = 0; y < forms::kScreenHeight; ++y) {
            const std::string row = Row(y);
            const auto a = row.find(first);
            if (a != std::string::npos && row.find(second, a + first.size()) != std::string::npos)
                return true;
        }
        return false;
    }
};

// Screen rows are the window's rows plus one: row 0 is the menu bar.
constexpr int kBoardTop = 1;

TEST_F(LayoutTest, EntryModeShowsBoardHeaderAndMovesFrames) {
    Open();
    // Back ranks and pawns, each piece centred in its three-cell square.
    EXPECT_EQ(Row(kBoardTop + 0).substr(0, 24), " R  N  B  Q  K  B  N  R ");
    EXPECT_EQ(Row(kBoardTop + 1).substr(0, 24), " P  P  P  P  P  P  P  P ");
    for (int r = 2; r < 6; ++r) EXPECT_EQ(Row(kBoardTop + r).substr(0, 24), std::string(24, ' '));
    EXPECT_EQ(Row(kBoardTop + 6).substr(0, 24), " P  P  P  P  P  P  P  P ");
    EXPECT_EQ(Row(kBoardTop + 7).substr(0, 24), " R  N  B  Q  K  B  N  R ");

    // Header frame at column 26, its fields inside the border.
    EXPECT_EQ(backend.CellAt(26, 1).ch, U'┌');
    EXPECT_NE(Row(1).find("Header Information"), std::string::npos);
    EXPECT_NE(Row(4).find("Date"), std::string::npos);
    EXPECT_NE(Row(4).find("Round"), std::string::npos);
    EXPECT_NE(Row(4).find("◄- Increment"), std::string::npos);
    EXPECT_NE(Row(7).find("Result( ) 1-0   ( ) 0-1   ( ) 1/2   (•) *"), std::string::npos);
    EXPECT_NE(Row(9).find("Wh.ELO          Bl.ELO"), std::string::npos);

    // Moves frame over the lower half, with its step buttons and the move label.
    EXPECT_EQ(Row(11).rfind("┌ Moves ", 0), 0u);
    EXPECT_EQ(Row(12).substr(0, std::string("│ ◄◄   ◄   ►   ►►      Cancel Move").size()),
              "│ ◄◄   ◄   ►   ►►      Cancel Move");
    EXPECT_NE(Row(12).find("White moves"), std::string::npos);
    EXPECT_EQ(Row(24).rfind("└", 0), 0u);
    // No PGN viewer in entry mode.
    EXPECT_EQ(backend.Text().find("PGN Viewer Controls"), std::string::npos);
    EXPECT_EQ(backend.Text().find("PGN Game Moves"), std::string::npos);
}

TEST_F(LayoutTest, BoardColoursFollowTheSettings) {
    Open();
    struct Case {
        const char* square;
        int x, y;
        int fg, bg;
    };
    // Light squares where (i mod 2) = ((i div 8) mod 2): a8 and h1 light, b8 and a1 dark.
    const std::vector<Case> cases = {
        {"a8 black rook", 1, kBoardTop + 0, 0, 15},
        {"b8 black knight", 4, kBoardTop + 0, 0, 11},
        {"a1 white rook", 1, kBoardTop + 7, 12, 11},
        {"h1 white rook", 22, kBoardTop + 7, 12, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(backend.CellAt(c.x, c.y).fg, c.fg) << c.square;
        EXPECT_EQ(backend.CellAt(c.x, c.y).bg, c.bg) << c.square;
    }
    EXPECT_EQ(backend.CellAt(0, kBoardTop + 3).bg, 11);  // a5, empty and dark
    EXPECT_EQ(backend.CellAt(3, kBoardTop + 3).bg, 15);  // b5, empty and light
    // Message line yellow on grey; text boxes white.
    EXPECT_EQ(window->lblMsg.ForeColor(), 14);
    EXPECT_EQ(window->lblMsg.BackColor(), 7);
    EXPECT_EQ(backend.CellAt(40, 2).bg, 15);  // inside txtEvent
}

TEST_F(LayoutTest, PgnModeShowsViewerControlsOverTheMessageLine) {
    Open();
    window->lblMsg.SetCaption("Check!");
    state.PgnMode = true;
    window->WindowModeSwitch();
    app.Render();
    // The viewer frame covers rows 8..11 of the window; the message line under it is hidden.
    EXPECT_EQ(Row(9).rfind("┌ PGN Viewer Controls ", 0), 0u);
    EXPECT_EQ(Row(9).find("Check!"), std::string::npos);
    EXPECT_NE(Row(10).find("Game 99999"), std::string::npos);
    // The move label already speaks of the position shown.
    EXPECT_NE(Row(11).find("White moves"), std::string::npos);
    // Seven-digit game numbers and long move labels fit their labels whole.
    window->Viewer.lblPGNGame.SetCaption("Game 5000000");
    window->Viewer.lblPGNMove.SetCaption("123... Qxf1+");
    app.Render();
    EXPECT_NE(Row(10).find("Game 5000000"), std::string::npos);
    EXPECT_NE(Row(11).find("123... Qxf1+"), std::string::npos);
    EXPECT_EQ(Row(13).rfind("┌ PGN Game Moves ", 0), 0u);
    EXPECT_EQ(backend.Text().find("Cancel Move"), std::string::npos);
    // The board and the header stay.
    EXPECT_EQ(Row(kBoardTop).substr(0, 24), " R  N  B  Q  K  B  N  R ");
    EXPECT_NE(Row(1).find("Header Information"), std::string::npos);
    EXPECT_TRUE(window->Viewer.hscPGNGame.HasFocus());

    // Back in entry mode the message shows again.
    state.PgnMode = false;
    window->WindowModeSwitch();
    app.Render();
    EXPECT_EQ(Row(9).rfind("Check!", 0), 0u);
}

TEST_F(LayoutTest, MenuItemsOfPgnModeAppearOnlyInPgnMode) {
    Open();
    std::vector<forms::MenuItem*> pgnOnly = {
        &window->mnuFRevise, &window->mnuFPubAll, &window->mnuEAnalyze, &window->mnuEResume,
        &window->mnuESep1,   &window->mnuVSep3,   &window->mnuVFind,    &window->mnuVFindNext};
    for (auto* item : pgnOnly) EXPECT_FALSE(item->Visible()) << item->Name();
    EXPECT_TRUE(window->mnuFPubGame.Visible());
    EXPECT_FALSE(window->mnuEAnalyze.Enabled());
    EXPECT_FALSE(window->mnuEResume.Enabled());

    backend.PushAlt('f');
    Play();
    EXPECT_TRUE(RowWith("New Game", "Ctrl+N"));
    EXPECT_EQ(backend.Text().find("Revise PGN File"), std::string::npos);
    backend.PushKey(forms::kKeyEscape);

    state.PgnMode = true;
    window->WindowModeSwitch();
    for (auto* item : pgnOnly) EXPECT_TRUE(item->Visible()) << item->Name();
    backend.PushAlt('f');
    Play();
    EXPECT_TRUE(RowWith("Revise PGN File", "Ctrl+R"));
    EXPECT_NE(backend.Text().find("Publish All Games..."), std::string::npos);
}

// Every command of the menu tree reaches a handler, the hidden ones included.
TEST_F(LayoutTest, EveryMenuCommandIsBound) {
    Open();
    std::vector<const forms::MenuItem*> pending(window->Annotrix.Menus().begin(),
                                                window->Annotrix.Menus().end());
    int commands = 0;
    while (!pending.empty()) {
        const forms::MenuItem* item = pending.back();
        pending.pop_back();
        if (item->HasItems()) {
            EXPECT_FALSE(static_cast<bool>(item->Click)) << item->Name();
            for (const forms::MenuItem* child : item->Items()) pending.push_back(child);
        } else if (!item->IsSeparator()) {
            EXPECT_TRUE(static_cast<bool>(item->Click)) << item->Name();
            ++commands;
        }
    }
    // The items of the four menus (New Chess960 Game, Opening Explorer, Game List, Copy and
    // Paste FEN and Flip Board among them), Engine Analysis and Engine Lines, Exit on the bar.
    EXPECT_EQ(commands, 32);
}

TEST_F(LayoutTest, LoadPlacesFramesAndHidesSetupAndAnnotation) {
    Open();
    struct Case {
        forms::Control* frame;
        int top, left, height, width;
        bool visible;
    };
    const std::vector<Case> cases = {
        {&window->Header.fraHead, 0, 26, 10, 52, true},
        {&window->Moves.fraMoves, 10, 0, 14, 80, true},
        {&window->Viewer.fraPGNControls, 8, 0, 4, 26, false},
        {&window->Moves.fraPGNMoves, 12, 0, 12, 80, false},
        {&window->fraAnnot, 0, 25, 12, 53, false},
        {&window->Setup.fraSetup, 0, 26, 18, 37, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame->Name());
        EXPECT_EQ(c.frame->Top(), c.top);
        EXPECT_EQ(c.frame->Left(), c.left);
        EXPECT_EQ(c.frame->Height(), c.height);
        EXPECT_EQ(c.frame->Width(), c.width);
        EXPECT_EQ(c.frame->Visible(), c.visible);
    }
    EXPECT_EQ(window->Moves.txtPGNMoves.Tag(), "PGNGameMoves");
    EXPECT_FALSE(window->txtAnnot.TabStop());
}

}  // namespace
}  // namespace ui::testing
