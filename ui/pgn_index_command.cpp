// Indexing a PGN file into the main window: the session checks the file first so that one
// that cannot be read leaves the window as it was, and then indexes it; meanwhile lblMsg
// shows how many games were found and Esc stops it; then the game scroll bar spans the games
// and the window is laid out for the mode the session is in.
#include <string>

#include "forms/application.h"
#include "forms/display_text.h"
#include "forms/event.h"
#include "forms/message_box.h"
#include "core/session.h"
#include "pgn/game_index.h"
#include "ui/flag_guard.h"
#include "ui/batch_input.h"
#include "ui/main_window.h"

namespace ui {
namespace {

constexpr std::size_t kMessageLineWidth = 24;  // the width of lblMsg

}  // namespace

std::string IndexProgressCaption(std::int64_t gamesFound) {
    std::string caption = "Game " + std::to_string(gamesFound);
    const std::string hint = "  Esc stops";
    if (caption.size() + hint.size() <= kMessageLineWidth) caption += hint;
    return caption;
}

std::string LongReadProgressCaption(std::int64_t done, std::int64_t total) {
    const std::int64_t percent = total > 0 ? done * 100 / total : 0;
    return "Reading " + std::to_string(percent) + "%  Esc stops";
}

void MainWindow::OpenCommandLineFile(const std::string& path) { OpenPgnFile(path); }

bool MainWindow::OpenPgnFile(const std::string& path) {
    session_.ChoosePgnFile(path);
    return IndexPgnFileIntoWindow(true);
}

bool MainWindow::IndexPgnFileIntoWindow(bool loadFirstGame) {
    const std::string& path = state_.PgnSourceFile;
    // A file that cannot be opened is reported before anything of the window changes.
    if (const platform::Status readable = core::Session::CheckReadable(path); !readable) {
        forms::MsgBox(readable.message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }

    // Indexing a file is a change of mode: setup mode is left completely first.
    LeaveSetupMode();
    Viewer.fraPGNControls.SetVisible(false);
    // The caption names the new file; a move's place shown over the old file's name is
    // dropped with it, so leaving the place cannot bring the old name back.
    Variations.MovesCaption.clear();
    // A long path shows its end after an ellipsis: the file's name is what tells files apart.
    const std::string prefix = "Moves from ";
    const int room = Moves.fraPGNMoves.Width() - 4 - static_cast<int>(prefix.size());
    Moves.fraPGNMoves.SetCaption(prefix + forms::ElideFront(path, room));

    forms::Application* app = forms::Application::Current();
    pgn::IndexOptions options;
    options.progressInterval = PgnView.IndexProgressInterval;
    options.bufferSize = PgnView.IndexBufferSize;
    if (app) {
        options.progress = [this, app](const pgn::IndexProgress& progress) {
            lblMsg.SetCaption(IndexProgressCaption(progress.gamesFound));
            app->Render();
            return KeepIndexBuilding(*app);
        };
    }
    const core::FileIndexing indexing = session_.IndexPgnFile(options);
    lblMsg.SetCaption("");

    if (!indexing.browsing) {
        // Nothing to browse: the session shows an empty board in entry mode; the game scroll
        // bar has no range.
        {
            FlagGuard setting(PgnView.SettingGameRange);
            Viewer.hscPGNGame.SetMin(0);
            Viewer.hscPGNGame.SetMax(0);
            Viewer.hscPGNGame.SetValue(0);
        }
        WindowModeSwitch();
        ShowEnteredMoves();
        PaintBoard();
        if (fraAnnot.Visible()) fraAnnot.SetVisible(false);
        forms::MsgBox(indexing.message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }

    // The range is set without loading; game 1 is then loaded once, whether or not the
    // scroll bar's Value changes.
    {
        FlagGuard setting(PgnView.SettingGameRange);
        Viewer.hscPGNGame.SetMax(static_cast<int>(state_.PgnGameCount));
        Viewer.hscPGNGame.SetMin(1);
    }
    WindowModeSwitch();
    // A stopped run says how far it got; a compressed file may have something to say once;
    // so does a backup a revision left beside the file.
    if (!indexing.message.empty())
        forms::MsgBox(indexing.message, forms::kMbOkOnly, Annotrix.Caption());
    if (!indexing.backupNotice.empty()) {
        forms::MsgBox(indexing.backupNotice, forms::kMbOkOnly, Annotrix.Caption());
    }
    if (loadFirstGame) {
        if (Viewer.hscPGNGame.Value() != 1)
            Viewer.hscPGNGame.SetValue(1);
        else
            OnGameChange();
    }
    return true;
}

}  // namespace ui
