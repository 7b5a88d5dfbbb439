// Help > Diagnostics: the game index written as text to the diagnostics dump. Nothing is shown
// unless the dump cannot be written.
#include "forms/message_box.h"
#include "pgn/game_index.h"
#include "ui/main_window.h"

namespace ui {

void MainWindow::OnDiagnostics() {
    const std::string failure = pgn::DumpGameIndex(state_.GameIndexFile, state_.DiagnosticsDumpPath);
    if (!failure.empty()) forms::MsgBox(failure, forms::kMbOkOnly, Annotrix.Caption());
}

}  // namespace ui
