#pragma once
// The highlight and scroll position of a list of rows shown in a box of a given height: the
// part shared by the combo box's drop-down, the directory list and the file list.
#include <algorithm>

#include "forms/event.h"

namespace forms {

struct ListModel {
    int count = 0;     // rows in the list
    int index = -1;    // highlighted row, -1 when none
    int top = 0;       // first row shown
    int visible = 1;   // rows the box shows

    // Keeps the highlighted row in view and the top within the list.
    void Reveal() {
        visible = std::max(visible, 1);
        if (index >= 0) {
            if (index < top) top = index;
            if (index >= top + visible) top = index - visible + 1;
        }
        top = std::clamp(top, 0, std::max(count - visible, 0));
    }

    // Arrow, Page, Home and End keys; returns the new highlight, or -2 when the key is not a
    // list key. The highlight is not changed here.
    int IndexAfterKey(const Event& e) const {
        if (e.kind != Event::Kind::Key || e.ctrl || e.alt || count <= 0) return -2;
        const int from = index < 0 ? -1 : index;
        switch (e.key) {
            case kKeyUp: return std::max(from - 1, 0);
            case kKeyDown: return std::min(from + 1, count - 1);
            case kKeyPageUp: return std::max(from - std::max(visible - 1, 1), 0);
            case kKeyPageDown: return std::min(std::max(from, 0) + std::max(visible - 1, 1), count - 1);
            case kKeyHome: return 0;
            case kKeyEnd: return count - 1;
            default: return -2;
        }
    }

    // Scrolls by rows (mouse wheel) without moving the highlight.
    void Scroll(int rows) {
        top += rows;
        top = std::clamp(top, 0, std::max(count - visible, 0));
    }

    // The row shown at line y of the box, -1 past the end.
    int RowAt(int y) const {
        const int row = top + y;
        return y >= 0 && row < count ? row : -1;
    }
};

}  // namespace forms
