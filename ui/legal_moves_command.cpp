// View > Legal Moves: the legal moves of the side to move, listed in a message box; the text
// is kept in the session state, where every listing leaves it.
#include "forms/message_box.h"
#include "ui/main_window.h"

namespace ui {

void MainWindow::OnLegalMoves() {
    forms::MsgBox(session_.ListLegalMoves(), forms::kMbOkOnly);
}

}  // namespace ui
