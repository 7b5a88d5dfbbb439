#pragma once
// The small window that lets the user choose one of several variations that start at the
// same move: one row per variation (its first moves), Enter or a double click takes the
// highlighted one, Esc takes none.
#include <functional>
#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/list_view.h"

namespace ui {

inline constexpr const char* kVariationListCaption = "Variations";

class VariationRows : public forms::ListView {
public:
    explicit VariationRows(std::string name) : forms::ListView(std::move(name)) {}
    void Fill(std::vector<std::string> rows);
    void Choose(int row) { Highlight(row); }
    // A double click on a row.
    std::function<void()> Activated;

protected:
    void OnActivate(int) override {
        if (Activated) Activated();
    }
};

class VariationList {
public:
    VariationList();
    VariationList(const VariationList&) = delete;
    VariationList& operator=(const VariationList&) = delete;

    // Shows the rows modally; the chosen row (0-based), or -1 when the user took none.
    int Choose(const std::vector<std::string>& rows);

    forms::Form frmVariations;
    VariationRows lstVariations;
    forms::CommandButton cmdVariationOk, cmdVariationCancel;

private:
    int chosen_ = -1;
};

}  // namespace ui
