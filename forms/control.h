#pragma once
// Controls: the building blocks every window is made of.
//
// How to write a control
// ----------------------
// Derive from Control (or from Container when it holds children) and override what it needs:
//   - Draw(Painter&): draw yourself in your own coordinates, (0,0) is your top-left cell; the
//     painter clips to your rectangle and your parent's client area. Draw text only through
//     Painter::Text/Cells/Caption, which apply the display rule. Draw the focused look when
//     HasFocus() is true, a dimmed look when !EffectiveEnabled().
//   - AcceptsFocus(): true for controls that take the keyboard (buttons, boxes, lists).
//   - InTabOrder(): whether Tab stops here (default: the TabStop property).
//   - HandleKey(const Event&): keys while you have the focus; return true when used. Keys you
//     do not use go on to Tab order, the Default/Cancel buttons and access keys.
//   - HandleMouse(const Event&, x, y): every mouse action on you, in your coordinates. The
//     toolkit has already given you the focus (press) and raised MouseDown. After a press,
//     Drag and Release go to you even outside your rectangle, until the release.
//   - Caret(x, y): where the terminal cursor stands while you have the focus.
//   - AccessKeyPressed(): Alt+your access letter (from "&" in the Caption).
//   - FocusChanged(bool gained): bookkeeping when the focus comes or goes.
// Properties are plain getters and setters; setters that change what is shown need nothing
// else, because every pass of the event loop redraws the whole screen (the backend sends only
// changed cells). A setter of Text or Value raises Change before it returns, and only when the
// value changed: call RaiseChange() exactly there.
// Raise events through RaiseClick/RaiseDblClick/RaiseChange/RaiseMouseDown so control arrays
// and the toolkit see them the same way.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event.h"
#include "forms/painter.h"

namespace forms {

class Container;
class Form;

// Shift argument of MouseDown: a sum of these.
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

class Control {
public:
    explicit Control(std::string name = {});
    // Copies properties and event slots, not the parent nor the focus (control arrays use it).
    Control(const Control& other);
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Position inside a control array, -1 when the control is not an element of one.
    int Index() const { return index_; }

    // Geometry in cells, relative to the parent's client area (for a form: the screen).
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { left_ = v; }
    void SetTop(int v) { top_ = v; }
    void SetWidth(int v) { width_ = v < 0 ? 0 : v; }
    void SetHeight(int v) { height_ = v < 0 ? 0 : v; }
    // In the order the layout tables use: top, left, height, width.
    void SetGeometry(int top, int left, int height, int width);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    int ForeColor() const { return foreColor_; }
    int BackColor() const { return backColor_; }
    void SetForeColor(int c) { foreColor_ = c & 15; }
    void SetBackColor(int c) { backColor_ = c & 15; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int v) { tabIndex_ = v; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    // Caption bytes; "&" marks the access letter where the control shows one.
    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(std::string caption);

    Container* Parent() const { return parent_; }
    // The form this control belongs to (itself for a form), or nullptr when not placed.
    Form* ParentForm();
    const Form* ParentForm() const;

    // Visible and enabled all the way up to its form.
    bool EffectiveVisible() const;
    bool EffectiveEnabled() const;
    // Could take the focus now (shown, enabled, a focusable kind).
    bool CanTakeFocus() const;
    // Moves the focus here. On a form that is still loading (not shown yet) the request is
    // remembered and carried out when the form is shown; on a shown form a control that cannot
    // take the focus ignores it.
    void SetFocus();
    bool HasFocus() const;
    // Redraws the screen now (handlers that run long use it to show progress).
    void Refresh();

    // Screen rectangle, as placed now (clipping not applied).
    Rect ScreenRect() const;

    // Event slots.
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> Change;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int button, int shift, int x, int y)> MouseDown;

    void RaiseClick() { if (Click) Click(); }
    void RaiseDblClick() { if (DblClick) DblClick(); }
    void RaiseChange() { if (Change) Change(); }
    void RaiseMouseDown(int button, int shift, int x, int y) {
        if (MouseDown) MouseDown(button, shift, x, y);
    }

    // ---- hooks for control writers (see the top of this file) ----
    virtual void Draw(Painter&) const {}
    virtual bool AcceptsFocus() const { return false; }
    // Whether Tab stops here (option buttons: only the chosen one of a group).
    virtual bool InTabOrder() const { return TabStop(); }
    virtual bool HandleKey(const Event&) { return false; }
    virtual void HandleMouse(const Event&, int /*x*/, int /*y*/) {}
    virtual bool Caret(int& /*x*/, int& /*y*/) const { return false; }
    virtual void FocusChanged(bool /*gained*/) {}
    // The access letter (lower case) of the caption, 0 when none.
    virtual char32_t AccessKey() const;
    // Default: a control that cannot take the focus (a label) passes it to the next control
    // in tab order; others take the focus.
    virtual void AccessKeyPressed();
    virtual Container* AsContainer() { return nullptr; }
    virtual const Container* AsContainer() const { return nullptr; }
    virtual Form* AsForm() { return nullptr; }
    virtual const Form* AsForm() const { return nullptr; }
    // Whether the mnemonic in the caption is active (labels can turn it off).
    virtual bool UsesMnemonic() const { return true; }

    // Draws this control and, for containers, its children. Used by the toolkit.
    void PaintTree(const Painter& parentClient) const;

protected:
    static int NextCreationOrder();

private:
    friend class Container;
    template <class T>
    friend class ControlArray;

    std::string name_;
    int index_ = -1;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 1;
    bool visible_ = true;
    bool enabled_ = true;
    int foreColor_ = 0;
    int backColor_ = 7;
    std::string tag_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    std::string caption_;
    Container* parent_ = nullptr;
};

// A control that holds others: forms, frames, picture boxes. Children are not owned; a child
// destroyed first takes itself out, a container destroyed first sets its children free.
class Container : public Control {
public:
    using Control::Control;
    Container(const Container& other);  // children are not copied
    ~Container() override;

    // Places a child on top of the others (a child placed elsewhere moves here). Tab order
    // among siblings follows TabIndex, which starts as the order the controls were created.
    void Add(Control& child);
    void Remove(Control& child);
    const std::vector<Control*>& Children() const { return children_; }

    // The client area in this container's own coordinates (where child (0,0) lands).
    virtual Rect ClientRect() const { return Rect{0, 0, Width(), Height()}; }

    // Finds a control by name anywhere below (arrays: the element's name is the array's; use
    // index to choose, -1 for any).
    Control* Find(std::string_view name, int index = -1);

    // Deepest visible control at a screen cell, or nullptr.
    Control* HitTest(int screenX, int screenY);

    Container* AsContainer() override { return this; }
    const Container* AsContainer() const override { return this; }

private:
    std::vector<Control*> children_;
};

}  // namespace forms
