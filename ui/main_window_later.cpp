// Handlers of the main window whose commands are built later. Each is bound to its menu
// item, button, scroll bar or label already, so every command reaches its handler; none of
// them changes anything yet.
#include "ui/main_window.h"

namespace ui {

// File menu.

}  // namespace ui
