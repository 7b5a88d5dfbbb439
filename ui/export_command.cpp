// File, Export: the Export dialog over the shown position, the header boxes and the moves.
#include "ui/export_window.h"
#include "ui/main_window.h"

namespace ui {

void MainWindow::OnFileExport() {
    lblMsg.SetCaption("");
    // The moves box the user sees: the typed moves in entry mode, the PGN text in PGN mode.
    forms::TextBox* box = nullptr;
    if (Moves.txtMoves.EffectiveVisible()) {
        box = &Moves.txtMoves;
    } else if (Moves.txtPGNMoves.EffectiveVisible()) {
        box = &Moves.txtPGNMoves;
    }
    ExportContext context;
    context.position = state_.PositionBuffers.Current();
    context.header = Header.Read();
    context.movesBoxShown = box != nullptr;
    if (box) {
        context.movesText = box->Text();
        context.movesSelection = box->SelText();
    }
    context.pgnHeader = session_.ExportTagLines(context.header, context.movesText);
    if (EnsureExportWindow().ShowExport(context) && box) box->SetSelLength(0);
}

}  // namespace ui
