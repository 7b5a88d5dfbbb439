#pragma once
// The moves boxes: the Moves frame of entry mode (the step buttons, Cancel Move, the last
// move's label and the box of the moves entered) and the frame of a PGN game's movetext. The
// panel owns the controls and their places; the main window binds them to the session.
#include "forms/command_button.h"
#include "forms/control.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/text_box.h"

namespace ui {

class MovesPanel {
public:
    MovesPanel();
    MovesPanel(const MovesPanel&) = delete;
    MovesPanel& operator=(const MovesPanel&) = delete;

    // The entry-mode frame and the PGN moves frame; the second goes into the window later, so
    // that it lies above the viewer controls' neighbours (BuildPgnMoves).
    void BuildEntryMoves(forms::Container& form);
    void BuildPgnMoves(forms::Container& form);

    forms::Frame fraMoves;
    forms::CommandButton cmdMovesBeg, cmdMovesPrev, cmdMovesNext, cmdMovesLast;
    forms::Label lblCancelMove, lblMovesLastMove;
    forms::TextBox txtMoves;

    forms::Frame fraPGNMoves;
    forms::TextBox txtPGNMoves;
};

}  // namespace ui
