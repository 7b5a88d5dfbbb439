#pragma once
// Containers drawn on a form: a Frame draws a box with its caption in the top border and
// places its children inside the border; a PictureBox is a plain coloured area whose children
// count from its top-left cell.
#include "forms/control.h"

namespace forms {

class Frame : public Container {
public:
    explicit Frame(std::string name = {}, std::string caption = {});
    Frame(const Frame& other) = default;

    Rect ClientRect() const override;
    void Draw(Painter& p) const override;
    void HandleMouse(const Event& e, int x, int y) override;

    // A second text on the top border, at its right end (a status the frame's content has);
    // the caption gives way to it. Empty for none.
    const std::string& StatusText() const { return status_; }
    void SetStatusText(std::string text) { status_ = std::move(text); }

private:
    std::string status_;
};

class PictureBox : public Container {
public:
    explicit PictureBox(std::string name = {});
    PictureBox(const PictureBox& other) = default;

    void Draw(Painter& p) const override;
    void HandleMouse(const Event& e, int x, int y) override;
};

}  // namespace forms
