#pragma once
// ComboBox: a one-row text box with a list of entries under a drop-down button. The text part
// is edited like a single-line text box (Change on every change of Text, by typing or by
// code). The list opens with a click on the button, Alt+Down or F4, and closes with Enter or
// a click on an entry (which becomes the Text and raises Click) or Esc. Up and Down step
// through the entries without opening the list.
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/text_edit.h"

namespace forms {

class ComboBox : public Control {
public:
    explicit ComboBox(std::string name = {});
    ComboBox(const ComboBox& other) = default;

    const std::string& Text() const { return edit_.Text(); }
    void SetText(std::string text);

    int ListCount() const { return static_cast<int>(items_.size()); }
    // Entry i (0-based); empty text outside the list.
    std::string List(int i) const;
    void SetList(int i, std::string text);
    // Inserts at index (-1 or past the end: appended).
    void AddItem(std::string text, int index = -1);
    // Removes entry index; an index outside the list is ignored.
    void RemoveItem(int index);
    void Clear();
    // The entry matching the text (chosen from the list), -1 when none.
    int ListIndex() const { return listIndex_; }
    // Chooses entry i: Text becomes it and Click is raised. -1 clears the choice.
    void SetListIndex(int i);

    // Whether the drop-down list is open (it runs as a small modal window).
    bool DroppedDown() const { return dropped_; }
    // Opens the list and returns when it is closed.
    void DropDown();

    void Draw(Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;

protected:
    // Makes ListIndex the entry equal to Text (-1 when none), raising nothing.
    void SyncListIndex();

private:
    int TextWidth() const { return std::max(Width() - 1, 1); }
    void KeepCaretVisible();

    mutable TextEdit edit_{false};  // mutable: the caret query lays the text out
    std::vector<std::string> items_;
    int listIndex_ = -1;
    int leftCol_ = 0;
    bool dropped_ = false;
};

}  // namespace forms
