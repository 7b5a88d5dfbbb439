// File, Export: the Export dialog over the shown position, the header boxes and the moves.
#include "ui/export_window.h"
#include "ui/main_window.h"

namespace ui {

pgn::GameHeader MainWindow::HeaderFromControls() const {
    pgn::GameHeader h;
    h.Event = txtEvent.Text();
    h.Site = txtSite.Text();
    h.Date = txtDate.Text();
    h.Round = txtRound.Text();
    h.White = txtWhite.Text();
    h.Black = txtBlack.Text();
    h.ECO = txtECO.Text();
    h.WhiteELO = txtWhiteELO.Text();
    h.BlackELO = txtBlackELO.Text();
    if (opt10.Value()) {
        h.Result = pgn::ResultOption::WhiteWins;
    } else if (opt01.Value()) {
        h.Result = pgn::ResultOption::BlackWins;
    } else if (opt12.Value()) {
        h.Result = pgn::ResultOption::Draw;
    } else {
        h.Result = pgn::ResultOption::NoResult;
    }
    h.SetupGame = state_.SetupGame;
    h.StartFen = state_.StartFen;
    // The tags the boxes do not show belong to the game of the open file; a game entered or
    // set up by hand (the file is then closed) has none.
    if (state_.PgnFile.IsOpen()) h.FileTags = state_.GameFileTags;
    return h;
}

void MainWindow::OnFileExport() {
    lblMsg.SetCaption("");
    // The moves box the user sees: the typed moves in entry mode, the PGN text in PGN mode.
    forms::TextBox* box = nullptr;
    if (txtMoves.EffectiveVisible()) {
        box = &txtMoves;
    } else if (txtPGNMoves.EffectiveVisible()) {
        box = &txtPGNMoves;
    }
    ExportContext context;
    context.position = state_.PositionBuffers.Current();
    context.header = HeaderFromControls();
    context.movesBoxShown = box != nullptr;
    if (box) {
        context.movesText = box->Text();
        context.movesSelection = box->SelText();
    }
    if (EnsureExportWindow().ShowExport(context) && box) box->SetSelLength(0);
}

}  // namespace ui
