#pragma once
// A label: caption text, aligned left (0), right (1) or centred (2). A label taller than one
// row wraps its caption at blanks and at CR LF. Alt+access letter moves the focus to the
// control after the label in tab order; a click raises Click.
#include "forms/control.h"

namespace forms {

class Label : public Control {
public:
    explicit Label(std::string name = {}, std::string caption = {});
    Label(const Label& other) = default;

    int Alignment() const { return alignment_; }
    void SetAlignment(int a) { alignment_ = (a >= 0 && a <= 2) ? a : 0; }
    // When false, "&" shows as itself.
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool v) { useMnemonic_ = v; }
    bool UsesMnemonic() const override { return useMnemonic_; }
    // A label that shows the program's own pieces: its caption's bytes 230..235 are the six
    // figurines (see display_text.h). Other labels show those bytes as the letters they are.
    bool ShowsPieces() const { return showsPieces_; }
    void SetShowsPieces(bool v) { showsPieces_ = v; }

    void Draw(Painter& p) const override;
    void HandleMouse(const Event& e, int x, int y) override;

private:
    int alignment_ = 0;
    bool useMnemonic_ = true;
    bool showsPieces_ = false;
};

// Splits text into rows of at most `width` cells, breaking at blanks where it can, and at
// CR LF, CR or LF. Used by labels and message boxes.
std::vector<std::u32string> WrapCells(const std::u32string& text, int width);

}  // namespace forms
