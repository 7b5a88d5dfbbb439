#pragma once
// The PGN viewer controls: the game scroll bar and its "Game N" label, the move scroll bar and
// the label of the move shown, in their frame. The panel owns the controls and their places;
// the main window binds their changes to the session.
#include "forms/control.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/scroll_bar.h"

namespace ui {

class ViewerPanel {
public:
    ViewerPanel();
    ViewerPanel(const ViewerPanel&) = delete;
    ViewerPanel& operator=(const ViewerPanel&) = delete;

    void Build(forms::Container& form);

    forms::Frame fraPGNControls;
    forms::HScrollBar hscPGNGame, hscPGNMove;
    forms::Label lblPGNGame, lblPGNMove;
};

}  // namespace ui
