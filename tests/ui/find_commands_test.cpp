// Find Game and Find Next in the main window, headless: the criteria set in the Selection
// Criteria window, the next matching game loaded and shown, "No more games." at the end of the
// file leaving the game shown as it was, Cancel in the criteria window, the position on the board as the reference position,
// and Esc during a long search.
#include <fstream>
#include <string>
#include <vector>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "ui/export_window.h"
#include "ui/multiple_window.h"

namespace ui::testing {
namespace {

constexpr char32_t kF3 = forms::kKeyF1 + 2;

// Game 1 and game 4 reach the position after 1. e4 e5; Morrow plays games 2 and 4.
const char* const kGames =
    "[Event \"One\"]\n[White \"Able\"]\n[Black \"Baker\"]\n[Result \"1-0\"]\n\n"
    "1. e4 e5 2. Nf3 Nc6 1-0\n\n"
    "[Event \"Two\"]\n[White \"Morrow, J.\"]\n[Black \"Baker\"]\n[Result \"0-1\"]\n\n"
    "1. d4 d5 0-1\n\n"
    "[Event \"Three\"]\n[White \"Able\"]\n[Black \"Cole\"]\n[Result \"*\"]\n\n"
    "1. c4 e5 *\n\n"
    "[Event \"Four\"]\n[White \"Dane\"]\n[Black \"morrow\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. Nf3 Nf6 2. e4 e5 3. Ng1 Ng8 1/2-1/2\n";

struct FindCommandsTest : MainWindowFixture {
    MultipleWindow* mw = nullptr;
    ExportWindow* ew = nullptr;

    void OpenGames() {
        const std::string pgn = dir.FilePath("games.pgn");
        std::ofstream(pgn, std::ios::binary) << kGames;
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgn));
        ew = &window->EnsureExportWindow();
        mw = &window->EnsureMultipleWindow();
    }
    // Ctrl+F with the criteria window closed by `button`, after `setUp` has been clicked.
    void FindGame(std::function<void()> setUp, forms::CommandButton& button) {
        backend.PushCtrl('f');
        backend.PushAction([this, setUp, &button] {
            EXPECT_EQ(app.ActiveForm(), &mw->Multiple);
            setUp();
            backend.PushClickOn(button);
        });
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const forms::BoxRecord& b : backend.Boxes()) texts.push_back(b.text);
        return texts;
    }
    int Shown() const { return window->Viewer.hscPGNGame.Value(); }
};

TEST_F(FindCommandsTest, FindGameAndFindNextStepThroughTheMatchingGamesToNoMoreGames) {
    OpenGames();
    FindGame(
        [this] {
            backend.PushClickOn(mw->chkPlayer);
            backend.PushClickOn(mw->txtPlayer);
            backend.PushText("MORR");
        },
        mw->cmdDone);
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Two");
    EXPECT_EQ(window->Viewer.lblPGNGame.Caption(), "Game 2");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(state.CriteriaActive);

    backend.PushKey(kF3);
    Play();
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(window->Header.txtBlack.Text(), "morrow");

    // From the last game: the message at once, and the window stays where it is.
    backend.PushKey(kF3);
    backend.PushBoxAnswer(forms::kIdOk);
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No more games."});
    EXPECT_EQ(Shown(), 4);

    // From game 3 with nothing matching after it: game 3 stays shown at its position, the
    // bar on it, however far the search went.
    window->BatchProgressInterval = std::chrono::milliseconds(0);
    window->Viewer.hscPGNGame.SetValue(3);
    window->Viewer.hscPGNMove.SetValue(2);
    window->Criteria.PlayerName = "NOBODY";
    backend.PushKey(kF3);
    backend.PushBoxAnswer(forms::kIdOk);
    Play();
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Three");
    EXPECT_EQ(window->Viewer.lblPGNGame.Caption(), "Game 3");
    EXPECT_EQ(state.CurrentPly, 2);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 2);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. c4");
}

TEST_F(FindCommandsTest, FindNextWithoutFindGameTakesTheNextGame) {
    OpenGames();
    backend.PushKey(kF3);
    Play();
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FindCommandsTest, CancelInTheCriteriaWindowSearchesNothing) {
    OpenGames();
    FindGame([this] { backend.PushClickOn(mw->chkPlayer); }, mw->cmdCancel);
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(window->Criteria.PlayerOn);  // not read
    EXPECT_EQ(ew->chkMultiple.Value(), 0);
}

TEST_F(FindCommandsTest, ThePositionOnTheBoardWhenFindGameIsConfirmedIsSearchedFor) {
    OpenGames();
    window->StepTo(3);  // game 1 after 1. e4 e5
    FindGame([this] { backend.PushClickOn(mw->chkCurrentPos); }, mw->cmdDone);
    Play();
    // Game 4 reaches the same squares by another order of moves; games 2 and 3 never do.
    EXPECT_EQ(Shown(), 4);
    EXPECT_TRUE(window->Criteria.PositionOn);

    // The reference stays that of the last Find Game, whatever the board shows now.
    window->Viewer.hscPGNGame.SetValue(1);
    window->StepTo(1);
    backend.PushKey(kF3);
    Play();
    EXPECT_EQ(Shown(), 4);
}

TEST_F(FindCommandsTest, EscStopsALongSearchOnTheGameItReached) {
    OpenGames();
    window->BatchProgressInterval = std::chrono::milliseconds(0);
    window->Criteria.PlayerOn = true;
    window->Criteria.PlayerName = "NOBODY";
    backend.PushKey(kF3);
    // Keys typed during the search are not acted on (Ctrl+N would start a new game).
    backend.PushCtrl('n');
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Shown(), 2);  // stopped after testing game 2
    EXPECT_EQ(window->Header.txtEvent.Text(), "Two");
    EXPECT_TRUE(state.PgnMode);
    EXPECT_FALSE(state.CriteriaActive);
}

TEST_F(FindCommandsTest, TheShortcutsDoNothingWithoutAPgnFile) {
    Open();
    backend.PushKey(kF3);
    backend.PushCtrl('f');
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(app.ActiveForm(), &window->Annotrix);
}

}  // namespace
}  // namespace ui::testing
