// View > Legal Moves: the legal moves of the side to move, listed in a message box; the text
// is kept in the session state, where every listing leaves it.
#include "forms/message_box.h"
#include "position/legal_moves.h"
#include "ui/main_window.h"

namespace ui {

void MainWindow::OnLegalMoves() {
    const position::LegalMoveList list = position::ListLegalMoves(state_.PositionBuffers);
    state_.LegalMovesText = list.text;
    forms::MsgBox(state_.LegalMovesText, forms::kMbOkOnly);
}

}  // namespace ui
