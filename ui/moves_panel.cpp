/*
 * Creates the controls of the two moves boxes and lays them out in character cells. The
 * constructor only names them; each Build method then puts a frame into the given form and fills
 * it, so the frame is placed before its children.
 */
#include "ui/moves_panel.h"

#include "ui/place_control.h"

namespace ui {

MovesPanel::MovesPanel()
    : fraMoves("fraMoves"),
      cmdMovesBeg("cmdMovesBeg"), cmdMovesPrev("cmdMovesPrev"), cmdMovesNext("cmdMovesNext"),
      cmdMovesLast("cmdMovesLast"),
      lblCancelMove("lblCancelMove"), lblMovesLastMove("lblMovesLastMove"),
      txtMoves("txtMoves", true),
      fraPGNMoves("fraPGNMoves"),
      txtPGNMoves("txtPGNMoves", true) {}

void MovesPanel::BuildEntryMoves(forms::Container& form) {
    PlaceFrame(form, fraMoves, "Moves", 10, 0, 14, 80);
    // Positions here count from the frame's inside: row, column, height, width. The step buttons
    // start at columns 0, 5, 9 and 13, which leaves one blank column between neighbours.
    PlaceButton(fraMoves, cmdMovesBeg, kLeftTriangle + kLeftTriangle, 0, 0, 1, 4);
    PlaceButton(fraMoves, cmdMovesPrev, kLeftTriangle, 0, 5, 1, 3);
    PlaceButton(fraMoves, cmdMovesNext, kRightTriangle, 0, 9, 1, 3);
    PlaceButton(fraMoves, cmdMovesLast, kRightTriangle + kRightTriangle, 0, 13, 1, 4);
    PlaceLabel(fraMoves, lblCancelMove, "Cancel Move", 0, 22, 1, 12);
    PlaceLabel(fraMoves, lblMovesLastMove, "", 0, 43, 1, 15);
    // Row 0 belongs to the buttons, so the box starts at row 1; 1 + 11 rows fill the frame's 14
    // less two for its border.
    PlaceTextBox(fraMoves, txtMoves, 1, 0, 11, 78);
    txtMoves.SetScrollBars(forms::kScrollVertical);
    txtMoves.SetWordWrap(true);
}

void MovesPanel::BuildPgnMoves(forms::Container& form) {
    // Both frames end at the same row (12 + 12 and 10 + 14), so they overlap when placed in one
    // form.
    PlaceFrame(form, fraPGNMoves, "PGN Game Moves", 12, 0, 12, 80);
    PlaceTextBox(fraPGNMoves, txtPGNMoves, 0, 0, 10, 78);
    txtPGNMoves.SetScrollBars(forms::kScrollBoth);
    // Exports that put a whole game on one line are read row by row, not sideways.
    txtPGNMoves.SetWordWrap(true);
    txtPGNMoves.SetTag("PGNGameMoves");
}

}  // namespace ui
