#pragma once
// Whether a control is shown inside its window: it and every container up to (not including)
// its form are visible. Unlike EffectiveVisible this also answers while the form itself is
// still loading or hidden, which is when the Load handler lays the window out.
#include "forms/control.h"

namespace ui {

inline bool VisibleInWindow(const forms::Control& c) {
    for (const forms::Control* p = &c; p && !p->AsForm(); p = p->Parent())
        if (!p->Visible()) return false;
    return true;
}

}  // namespace ui
