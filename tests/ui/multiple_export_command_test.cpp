// The multiple export from the Export window of the main window, headless: the criteria set in
// the Selection Criteria window, the matching games appended byte for byte, the count in
// lblExportCtr, the game shown left as it was, Cancel and Esc during the run, and a file that
// cannot be opened.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "tests/test_files.h"
#include "ui/export_window.h"
#include "ui/multiple_window.h"

namespace ui::testing {
namespace {

using test_files::ReadAll;

// Three games; the player "morr" is White in game 1 and Black in game 3.
const char* const kGames =
    "[Event \"One\"]\r\n[Site \"A\"]\r\n[Date \"1995.03.01\"]\r\n[Round \"1\"]\r\n"
    "[White \"Morrow, J.\"]\r\n[Black \"Baker\"]\r\n[Result \"1-0\"]\r\n[ECO \"B33\"]\r\n\r\n"
    "1. e4 c5 2. Nf3 {Open} Nc6 1-0\r\n\r\n"
    "[Event \"Two\"]\r\n[White \"Able\"]\r\n[Black \"Baker\"]\r\n[Result \"0-1\"]\r\n\r\n"
    "1. d4 d5 0-1\r\n\r\n"
    "[Event \"Three\"]\r\n[Site \"B\"]\r\n[Date \"1999.05.12\"]\r\n[Round \"2\"]\r\n"
    "[White \"Able\"]\r\n[Black \"morrow\"]\r\n[Result \"*\"]\r\n\r\n"
    "1. c4 e5 *\r\n";

const char* const kGameOneRecord =
    "[Event \"One\"]\r\n[Site \"A\"]\r\n[Date \"1995.03.01\"]\r\n[Round \"1\"]\r\n"
    "[White \"Morrow, J.\"]\r\n[Black \"Baker\"]\r\n[Result \"1-0\"]\r\n[ECO \"B33\"]\r\n\r\n"
    "1. e4 c5 2. Nf3 {Open} Nc6 1-0\r\n\r\n\r\n";
const char* const kGameThreeRecord =
    "[Event \"Three\"]\r\n[Site \"B\"]\r\n[Date \"1999.05.12\"]\r\n[Round \"2\"]\r\n"
    "[White \"Able\"]\r\n[Black \"morrow\"]\r\n[Result \"*\"]\r\n\r\n"
    "1. c4 e5 *\r\n\r\n\r\n";

struct MultipleExportCommandTest : MainWindowFixture {
    std::string out;
    ExportWindow* ew = nullptr;
    MultipleWindow* mw = nullptr;

    // Opens the three games in the window and makes the two dialogs.
    void OpenGames() {
        const std::string pgn = dir.FilePath("games.pgn");
        std::ofstream(pgn, std::ios::binary) << kGames;
        out = dir.FilePath("Picked.pgn");
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgn));
        ew = &window->EnsureExportWindow();
        mw = &window->EnsureMultipleWindow();
        // No progress calls in a run this short unless a test asks for them.
        window->BatchProgressInterval = std::chrono::hours(1);
    }
    void Do(std::function<void()> f) { backend.PushAction(std::move(f)); }
    // Ctrl+E, the export file typed in.
    void OpenExportDialog(const std::string& file) {
        backend.PushCtrl('e');
        Do([this, file] { ew->cmbExpFile.SetText(file); });
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const forms::BoxRecord& b : backend.Boxes()) texts.push_back(b.text);
        return texts;
    }
};

TEST_F(MultipleExportCommandTest, MatchingGamesAreAppendedTheCountShownAndTheShownGameKept) {
    OpenGames();
    window->Viewer.hscPGNGame.SetValue(2);
    window->Viewer.hscPGNMove.SetValue(2);
    std::ofstream(out, std::ios::binary) << "old\r\n";
    OpenExportDialog(out);
    backend.PushClickOn(ew->cmdMultiple);
    backend.PushClickOn(mw->chkPlayer);
    backend.PushClickOn(mw->txtPlayer);
    backend.PushText("morr");
    backend.PushClickOn(mw->cmdDone);
    Do([this] {
        EXPECT_EQ(app.ActiveForm(), &ew->Export);
        EXPECT_EQ(ew->chkMultiple.Value(), 1);
    });
    backend.PushClickOn(ew->cmdExport);
    std::string row;
    Do([&] {
        // The dialog stays open with the count readable.
        EXPECT_TRUE(ew->Export.Visible());
        EXPECT_EQ(ew->lblExportCtr.Caption(), " 2");
        app.Render();
        row = backend.Row(ew->lblExportCtr.ScreenRect().y);
        EXPECT_TRUE(ew->cmdExport.EffectiveEnabled());  // enabled again after the run
    });
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_NE(row.find(" 2"), std::string::npos) << row;
    EXPECT_EQ(ReadAll(out), std::string("old\r\n") + kGameOneRecord + kGameThreeRecord);
    EXPECT_TRUE(BoxTexts().empty());
    // The game shown before the export is shown still, at the same position.
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 2);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Two");
    EXPECT_EQ(window->Viewer.lblPGNGame.Caption(), "Game 2");
    EXPECT_EQ(state.CurrentPly, 2);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 2);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "1. d4");
    EXPECT_EQ(exportFiles.front(), out);
    EXPECT_FALSE(state.CriteriaActive);
    EXPECT_EQ(window->Criteria.PlayerName, "MORR");
}

// Cancel pressed in the first pause of the run (after game 1 was tested), by Esc or by a click.
void CancelDuringTheRun(MultipleExportCommandTest& t, bool byMouse) {
    t.OpenGames();
    ExportWindow* ew = t.ew;
    t.window->Viewer.hscPGNGame.SetValue(2);  // the bar follows the run, then comes back here
    t.window->BatchProgressInterval = std::chrono::milliseconds(0);
    t.OpenExportDialog(t.out);
    t.backend.PushClickOn(ew->chkMultiple);  // ticked by hand: every game matches
    t.backend.PushClickOn(ew->cmdExport);
    bool checked = false;
    t.Do([&] {
        checked = true;
        EXPECT_EQ(ew->lblExportCtr.Caption(), " 0");
        EXPECT_FALSE(ew->cmdExport.EffectiveEnabled());
        EXPECT_FALSE(ew->cmbExpFile.EffectiveEnabled());
        EXPECT_FALSE(ew->cmdMultiple.EffectiveEnabled());
        EXPECT_TRUE(ew->cmdExpCancel.EffectiveEnabled());
        EXPECT_TRUE(t.state.CriteriaActive);
    });
    if (byMouse) {
        t.backend.PushClickOn(ew->cmdExpCancel);
    } else {
        t.backend.PushKey(forms::kKeyEscape);
    }
    t.Play();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(t.backend.Starved());
    EXPECT_FALSE(ew->Export.Visible());
    EXPECT_FALSE(ew->ExportCancelRequested);
    // Stopped after game 1 was loaded, before anything was written; the file is closed
    // normally and remembered.
    EXPECT_EQ(ReadAll(t.out), "");
    EXPECT_EQ(ew->lblExportCtr.Caption(), " 0");
    EXPECT_EQ(t.window->Viewer.hscPGNGame.Value(), 2);
    EXPECT_EQ(t.exportFiles.front(), t.out);
    EXPECT_TRUE(ew->cmdExport.EffectiveEnabled());

    // A later run is not stopped by that Cancel: all three games are written.
    t.window->BatchProgressInterval = std::chrono::hours(1);
    t.OpenExportDialog(t.out);
    t.backend.PushClickOn(ew->cmdExport);
    t.backend.PushKey(forms::kKeyEscape);
    t.Play();
    EXPECT_EQ(ew->lblExportCtr.Caption(), " 3");
    EXPECT_EQ(t.window->Viewer.hscPGNGame.Value(), 2);
    EXPECT_EQ(t.window->Header.txtEvent.Text(), "Two");
    EXPECT_NE(ReadAll(t.out).find("[Event \"Two\"]"), std::string::npos);
}

TEST_F(MultipleExportCommandTest, EscDuringTheRunStopsIt) { CancelDuringTheRun(*this, false); }
TEST_F(MultipleExportCommandTest, TheCancelButtonDuringTheRunStopsIt) { CancelDuringTheRun(*this, true); }

TEST_F(MultipleExportCommandTest, AFileThatCannotBeOpenedIsReportedAndNothingChanges) {
    OpenGames();
    const std::string bad = dir.FilePath("no/such/dir/out.pgn");
    OpenExportDialog(bad);
    backend.PushClickOn(ew->chkMultiple);
    backend.PushClickOn(ew->cmdExport);
    backend.PushBoxAnswer(forms::kIdOk);
    Do([this] { EXPECT_TRUE(ew->Export.Visible()); });  // the dialog stays open
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{bad + " is not a valid file"});
    EXPECT_EQ(ew->lblExportCtr.Caption(), "");
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 1);
    EXPECT_TRUE(exportFiles.empty() || exportFiles.front().empty());
}

TEST_F(MultipleExportCommandTest, AHiddenMultipleBoxExportsTheShownGameOnly) {
    OpenGames();
    ew->chkMultiple.SetValue(1);
    // A new game: no PGN file is open, so the box is hidden and the export is a single one.
    window->OnNewGame();
    window->Moves.txtMoves.SetText("1. e4");
    OpenExportDialog(out);
    Do([this] { EXPECT_FALSE(ew->chkMultiple.Visible()); });
    backend.PushClickOn(ew->chkExpHeader);  // no header: nothing to ask
    backend.PushClickOn(ew->cmdExport);
    backend.PushBoxAnswer(forms::kIdNo);  // no result added
    Play();
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(ReadAll(out), "1. e4\r\n\r\n");  // the wrapped moves and CR LF
}

}  // namespace
}  // namespace ui::testing
