#include "ui/viewer_panel.h"

#include "ui/game_list_window.h"
#include "ui/place_control.h"

namespace ui {

ViewerPanel::ViewerPanel()
    : fraPGNControls("fraPGNControls"),
      hscPGNGame("hscPGNGame"), hscPGNMove("hscPGNMove"),
      lblPGNGame("lblPGNGame"), lblPGNMove("lblPGNMove") {}

void ViewerPanel::Build(forms::Container& form) {
    PlaceFrame(form, fraPGNControls, "&PGN Viewer Controls", 8, 0, 4, 26);
    // The frame's border takes two of its 26 columns, so the scroll bars give up two cells to
    // keep all 13 for the labels: "Game 5000000" and "123... Qxf1+" must not lose their end.
    hscPGNGame.SetGeometry(0, 0, 1, 11);
    fraPGNControls.Add(hscPGNGame);
    hscPGNMove.SetGeometry(1, 0, 1, 11);
    fraPGNControls.Add(hscPGNMove);
    // PageUp and PageDown (and a click on the track) turn a page: as many games as the Game
    // List shows, ten moves of the game.
    hscPGNGame.SetLargeChange(kGameListRows);
    hscPGNMove.SetLargeChange(20);
    PlaceLabel(fraPGNControls, lblPGNGame, "Game 99999", 0, 11, 1, 13);
    PlaceLabel(fraPGNControls, lblPGNMove, "Start", 1, 11, 1, 13);
}

}  // namespace ui
