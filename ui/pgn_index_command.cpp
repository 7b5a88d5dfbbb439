// Indexing a PGN file into the main window: the file is checked first so that one that cannot
// be read leaves the window as it was; while the index is built lblMsg shows how many games
// were found and Esc stops it; then the game scroll bar spans the games and the window is in
// PGN mode.
#include <string>

#include "forms/application.h"
#include "forms/event.h"
#include "forms/message_box.h"
#include "pgn/game_index.h"
#include "pgn/game_loader.h"
#include "pgn/record_file_store.h"
#include "platform/byte_file.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"

namespace ui {
namespace {

constexpr std::size_t kMessageLineWidth = 24;  // the width of lblMsg

// Looks at one input event that arrived while indexing, if any: Esc stops the indexing, a
// request to end the program stops it and is passed on. Other input is dropped, since the
// window cannot act on it before the index is complete. One event per look keeps the input
// that follows for the looks to come.
bool KeepIndexing(forms::Application& app) {
    const forms::Event e = app.GetBackend().NextEvent(0);
    if (e.kind == forms::Event::Kind::Key && e.key == forms::kKeyEscape) return false;
    if (e.kind == forms::Event::Kind::Quit) {
        app.Dispatch(e);
        return false;
    }
    return true;
}

}  // namespace

std::string IndexProgressCaption(std::int64_t gamesFound) {
    std::string caption = "Game " + std::to_string(gamesFound);
    const std::string hint = "  Esc stops";
    if (caption.size() + hint.size() <= kMessageLineWidth) caption += hint;
    return caption;
}

std::string NoGamesMessage(const std::string& path) { return "No games in " + path; }

void MainWindow::OpenCommandLineFile(const std::string& path) { OpenPgnFile(path); }

bool MainWindow::OpenPgnFile(const std::string& path) {
    state_.PgnSourceFile = path;
    return IndexPgnFileIntoWindow(true);
}

bool MainWindow::IndexPgnFileIntoWindow(bool loadFirstGame) {
    const std::string& path = state_.PgnSourceFile;
    {
        // A file that cannot be opened is reported before anything of the window changes.
        platform::ByteFile probe;
        if (!probe.Open(path)) {
            forms::MsgBox(probe.LastError(), forms::kMbOkOnly, Annotrix.Caption());
            return false;
        }
    }

    // Indexing a file is a change of mode: setup mode is left completely first.
    LeaveSetupMode();
    // No game of the file is shown until one is loaded from the new index.
    PgnView.ShownGame = 0;
    fraPGNControls.SetVisible(false);
    fraPGNMoves.SetCaption("Moves from " + path);

    forms::Application* app = forms::Application::Current();
    pgn::IndexOptions options;
    options.previousLineEnding = static_cast<pgn::PgnLineEnding>(state_.PgnLineEnding);
    options.progressInterval = PgnView.IndexProgressInterval;
    options.bufferSize = PgnView.IndexBufferSize;
    if (app) {
        options.progress = [this, app](const pgn::IndexProgress& progress) {
            lblMsg.SetCaption(IndexProgressCaption(progress.gamesFound));
            app->Render();
            return KeepIndexing(*app);
        };
    }
    const pgn::IndexResult result = pgn::IndexPgnFile(path, state_.PgnFile, state_.GameIndexPath,
                                                      state_.GameIndexFile, options);
    lblMsg.SetCaption("");

    if (!result.ok || result.gameCount == 0) {
        // Nothing to browse: an empty board in entry mode, the game scroll bar without range.
        const std::string message = !result.ok        ? result.message
                                    : result.stopped ? result.message
                                                     : NoGamesMessage(path);
        state_.PgnFile.Close();
        state_.GameIndexFile.Close();
        PgnView.GameCount = 0;
        PgnView.Comments.clear();
        {
            FlagGuard setting(PgnView.SettingGameRange);
            hscPGNGame.SetMin(0);
            hscPGNGame.SetMax(0);
            hscPGNGame.SetValue(0);
        }
        state_.PgnMode = false;
        state_.AnalysisMode = false;
        WindowModeSwitch();
        state_.PositionBuffers[1] = pgn::EmptyBoard();
        position::CopyPosition(state_.PositionBuffers, position::kCopyCurrentToWork);
        pgn::RecordFilePositionStore store(state_.PlyStoreFile);
        store.WritePly(1, state_.PositionBuffers[1]);
        state_.LastPly = state_.CurrentPly = 1;
        txtMoves.SetText("");
        PaintBoard();
        if (fraAnnot.Visible()) fraAnnot.SetVisible(false);
        forms::MsgBox(message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }

    state_.PgnLineEnding = result.lineEnding;
    state_.CurrentGameRecord = result.currentGameRecord;
    PgnView.IndexedStamp = result.stamp;
    PgnView.GameCount = result.gameCount;

    // The range is set without loading; game 1 is then loaded once, whether or not the
    // scroll bar's Value changes.
    {
        FlagGuard setting(PgnView.SettingGameRange);
        hscPGNGame.SetMax(static_cast<int>(result.gameCount));
        hscPGNGame.SetMin(1);
    }
    state_.PgnMode = true;
    WindowModeSwitch();
    if (result.stopped) forms::MsgBox(result.message, forms::kMbOkOnly, Annotrix.Caption());
    if (loadFirstGame) {
        if (hscPGNGame.Value() != 1)
            hscPGNGame.SetValue(1);
        else
            OnGameChange();
    }
    return true;
}

}  // namespace ui
