#pragma once
// The common part of the list controls (the directory list, the file list and the combo box's
// drop-down): rows of text in a box, one highlighted, a vertical scroll bar in the last column
// when the rows do not fit, arrow and Page keys, a first letter jumping to the next row that
// starts with it, click, double click, wheel and scroll-bar dragging.
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/list_model.h"
#include "forms/scroll_bar.h"

namespace forms {

class ListView : public Control {
public:
    explicit ListView(std::string name = {});
    ListView(const ListView& other) = default;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::string& RowText(int row) const { return rows_[row]; }
    int HighlightedRow() const { return model_.index; }
    int TopRow() const { return model_.top; }

    void Draw(Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;

protected:
    // Replaces the rows; indents are cells of blank before each row's text (may be empty).
    void SetRows(std::vector<std::string> rows, std::vector<int> indents = {});
    // Moves the highlight (−1: none) and scrolls it into view; raises nothing.
    void Highlight(int row);
    // The user moved the highlight to row by key or by dragging over the rows.
    virtual void OnHighlight(int /*row*/) {}
    // The user clicked a row (it is highlighted already).
    virtual void OnRowClick(int /*row*/) {}
    // The user double-clicked a row.
    virtual void OnActivate(int /*row*/) {}
    // A character drawn before a row's text (a folder mark), 0 for none.
    virtual char32_t RowMark(int /*row*/) const { return 0; }

private:
    bool NeedsBar() const { return RowCount() > Height(); }
    int TextWidth() const { return NeedsBar() ? Width() - 1 : Width(); }

    std::vector<std::string> rows_;
    std::vector<int> indents_;
    mutable ListModel model_;
    ScrollBarMouse barMouse_;
    bool barCaptured_ = false;
};

}  // namespace forms
