// Loading one game of the open PGN file into the main window: its header fields and result,
// its movetext in txtPGNMoves, "Game N", its positions replayed into the position store, and
// every message the loading words in a box of its own.
#include <string>

#include "forms/message_box.h"
#include "pgn/game_loader.h"
#include "ui/main_window.h"
#include "ui/ply_store.h"

namespace ui {

void MainWindow::ShowGameHeader(const pgn::GameHeader& h) {
    txtEvent.SetText(h.Event);
    txtSite.SetText(h.Site);
    txtDate.SetText(h.Date);
    txtRound.SetText(h.Round);
    txtWhite.SetText(h.White);
    txtBlack.SetText(h.Black);
    txtECO.SetText(h.ECO);
    txtWhiteELO.SetText(h.WhiteELO);
    txtBlackELO.SetText(h.BlackELO);
    switch (h.Result) {
        case pgn::ResultOption::WhiteWins: opt10.SetValue(true); break;
        case pgn::ResultOption::BlackWins: opt01.SetValue(true); break;
        case pgn::ResultOption::Draw: opt12.SetValue(true); break;
        case pgn::ResultOption::NoResult: optNoResult.SetValue(true); break;
    }
}

bool MainWindow::LoadGameIntoWindow(std::int64_t n) {
    RecordFilePositionStore store(state_.PlyStoreFile);
    const pgn::LoadedGame game =
        pgn::LoadGame(state_.PgnFile, static_cast<pgn::PgnLineEnding>(state_.PgnLineEnding),
                      state_.GameIndexFile, n, state_.PositionBuffers, store);
    if (!game.ok) {
        for (const std::string& message : game.messages)
            forms::MsgBox(message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }

    state_.CurrentGameRecord = game.record;
    state_.SetupGame = game.header.SetupGame;
    state_.StartFen = game.header.StartFen;
    state_.GameFileTags = game.header.FileTags;
    state_.SideToMoveInCheck = false;
    ShowGameHeader(game.header);
    txtPGNMoves.SetText(game.movetext);
    state_.PgnTextEdited = false;
    lblPGNGame.SetCaption(game.gameCaption);

    // The store now holds this game's positions, however far the replay got.
    state_.LastPly = game.replay.LastPly < 1 ? 1 : game.replay.LastPly;
    state_.SideToMoveInCheck = game.replay.SideToMoveInCheck;
    PgnView.Comments = game.replay.Comments;
    if (game.fenError) PaintBoard();
    for (const std::string& message : game.messages) forms::MsgBox(message, forms::kMbOkOnly);

    if (state_.CurrentPly > state_.LastPly) state_.CurrentPly = state_.LastPly;
    ShowComment();
    // A Value the new range no longer holds is moved by the program, not by the user.
    const bool wasChanging = PgnView.GameChanging;
    PgnView.GameChanging = true;
    hscPGNMove.SetMin(1);
    hscPGNMove.SetMax(state_.LastPly);
    PgnView.GameChanging = wasChanging;
    return true;
}

}  // namespace ui
