// Loading one game of the open PGN file into the main window: its header fields and result,
// its movetext in txtPGNMoves, "Game N", its positions replayed into the position store, and
// every message the loading words in a box of its own.
#include <string>

#include "core/session.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "ui/batch_input.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"

namespace ui {

bool MainWindow::LoadGameIntoWindow(std::int64_t n) {
    // A game far into a compressed file with no access point near it takes a while: the
    // message line shows how far the reading is, and Esc stops it.
    platform::LongReadProgressFn progress;
    bool reported = false;
    if (forms::Application* app = forms::Application::Current()) {
        progress = [this, app, &reported](std::int64_t done, std::int64_t total) {
            reported = true;
            lblMsg.SetCaption(LongReadProgressCaption(done, total));
            app->Render();
            return KeepIndexBuilding(*app);
        };
    }
    const pgn::LoadedGame game = session_.ShowGame(n, progress);
    if (reported) lblMsg.SetCaption("");
    if (!game.ok) {
        for (const std::string& message : game.messages)
            forms::MsgBox(message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }
    Header.Show(session_.Game().Header());
    ShowGameMovetext();
    Viewer.lblPGNGame.SetCaption(game.gameCaption);
    ResetVariationView();
    if (game.fenError) PaintBoard();
    for (const std::string& message : game.messages) forms::MsgBox(message, forms::kMbOkOnly);

    ShowComment();
    // A Value the new range no longer holds is moved by the program, not by the user.
    FlagGuard changing(PgnView.GameChanging);
    Viewer.hscPGNMove.SetMin(1);
    Viewer.hscPGNMove.SetMax(state_.LastPly);
    return true;
}

}  // namespace ui
