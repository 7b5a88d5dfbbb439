// File > Game List: the list of the open file's games; the game chosen there is shown as the
// game scroll bar would show it (edits of the shown game are asked about first).
#include <memory>

#include "core/session.h"
#include "ui/game_list_window.h"
#include "ui/main_window.h"

namespace ui {

void MainWindow::OnGameList() {
    if (!state_.PgnFile.IsOpen() || state_.PgnGameCount < 1) return;
    if (!gameListWindow_)
        gameListWindow_ = std::make_shared<GameListWindow>(state_.PgnFile, state_.GameIndexFile);
    const std::int64_t game =
        gameListWindow_->ShowList(state_.PgnGameCount, session_.ShownGameNumber(), Criteria);
    if (game > 0 && game != session_.ShownGameNumber())
        Viewer.hscPGNGame.SetValue(static_cast<int>(game));
}

}  // namespace ui
