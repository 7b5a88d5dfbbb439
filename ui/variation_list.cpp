/*
 * Sizes a modal list to its rows, runs it and returns the picked index. The button handlers leave
 * the outcome in chosen_ and hide the form, which lets ShowModal return to Choose. Activating a
 * row runs the OK handler, so both routes take the highlighted row.
 */
#include "ui/variation_list.h"

#include <algorithm>


namespace ui {

void VariationRows::Fill(std::vector<std::string> rows) { SetRows(std::move(rows)); }

VariationList::VariationList()
    : frmVariations("frmVariations", kVariationListCaption),
      lstVariations("lstVariations"),
      cmdVariationOk("cmdVariationOk", "OK"),
      cmdVariationCancel("cmdVariationCancel", "Cancel") {
    frmVariations.Add(lstVariations);
    frmVariations.Add(cmdVariationOk);
    frmVariations.Add(cmdVariationCancel);
    cmdVariationOk.SetDefault(true);
    cmdVariationCancel.SetCancel(true);
    cmdVariationOk.Click = [this] {
        chosen_ = lstVariations.HighlightedRow();
        frmVariations.Hide();
    };
    cmdVariationCancel.Click = [this] {
        chosen_ = -1;
        frmVariations.Hide();
    };
    lstVariations.Activated = [this] { cmdVariationOk.Click(); };
}

int VariationList::Choose(const std::vector<std::string>& rows) {
    // As wide as the longest row allows on the screen, as high as the rows need (at most 12).
    int width = 24;
    for (const std::string& row : rows) width = std::max(width, static_cast<int>(row.size()) + 4);
    width = std::min(width, 76);
    const int shown = std::clamp(static_cast<int>(rows.size()), 1, 12);
    // Centred on 80 columns: a longest row of 30 characters gives width 34 and left column 23.
    frmVariations.SetGeometry(4, (80 - width) / 2, shown + 4, width);
    lstVariations.SetGeometry(0, 0, shown, width - 2);
    cmdVariationOk.SetGeometry(shown + 1, 1, 1, 8);
    cmdVariationCancel.SetGeometry(shown + 1, 11, 1, 10);
    lstVariations.Fill(rows);
    lstVariations.Choose(0);
    // Reset before showing, so closing without either handler gives -1, not an earlier pick.
    chosen_ = -1;
    lstVariations.SetFocus();
    frmVariations.ShowModal();
    return chosen_;
}

}  // namespace ui
