/*
 * Runs a modal message box and returns the id of the chosen button. MsgBox first settles the cases
 * that need no box, then wraps the text, sizes a form around it and fills it with one MessageText
 * and a row of BoxButtons. The buttons hold the keyboard focus and pass scrolling keys on to the
 * text, and a click stores its id in a local and hides the form. Each way out notes the outcome
 * with the backend if there is an application.
 */
#include "forms/message_box.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "forms/application.h"
#include "forms/command_button.h"
#include "forms/display_text.h"
#include "forms/form.h"
#include "forms/label.h"

namespace forms {

namespace {

struct ButtonSpec {
    const char* caption;
    int result;
};

// The low three bits pick the buttons, and the default-button bits are masked off: kMbYesNo +
// kMbDefaultButton2 is 260, and 260 & 7 is 4 again. Values without a case get a single OK, so the
// list is never empty.
std::vector<ButtonSpec> ButtonsOf(int kind) {
    switch (kind & 7) {
        case kMbOkCancel: return {{"OK", kIdOk}, {"Cancel", kIdCancel}};
        case kMbAbortRetryIgnore: return {{"&Abort", kIdAbort}, {"&Retry", kIdRetry}, {"&Ignore", kIdIgnore}};
        case kMbYesNoCancel: return {{"&Yes", kIdYes}, {"&No", kIdNo}, {"Cancel", kIdCancel}};
        case kMbYesNo: return {{"&Yes", kIdYes}, {"&No", kIdNo}};
        case kMbRetryCancel: return {{"&Retry", kIdRetry}, {"Cancel", kIdCancel}};
        default: return {{"OK", kIdOk}};
    }
}

// The wanted ids form the outer loop, so Cancel beats No even though No stands earlier in a
// Yes/No/Cancel box. Abort/Retry/Ignore has neither and yields Abort.
int FallbackResult(const std::vector<ButtonSpec>& buttons) {
    for (int want : {kIdCancel, kIdNo})
        for (const ButtonSpec& b : buttons)
            if (b.result == want) return want;
    return buttons.front().result;
}

// The message, scrolled by the box's keys when it is taller than the box.
class MessageText : public Control {
public:
    MessageText(std::vector<std::u32string> rows) : rows_(std::move(rows)) { SetTabStop(false); }
    void Scroll(int by) {
        // With 20 rows in a height of 16, top_ stays within 0 to 4. Text that fits gives 0 and
        // cannot move.
        int maxTop = std::max(0, static_cast<int>(rows_.size()) - Height());
        top_ = std::clamp(top_ + by, 0, maxTop);
    }
    void Draw(Painter& p) const override {
        std::uint8_t fg = static_cast<std::uint8_t>(ForeColor());
        std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
        p.Fill(0, 0, Width(), Height(), U' ', fg, bg);
        for (int y = 0; y < Height() && top_ + y < static_cast<int>(rows_.size()); ++y)
            p.Cells(0, y, rows_[top_ + y], fg, bg, Width());
        // The arrows are drawn after the rows and cover the last column, each only while there is
        // text hidden on its side.
        if (static_cast<int>(rows_.size()) > Height()) {
            if (top_ > 0) p.Put(Width() - 1, 0, U'▲', 8, bg);
            if (top_ + Height() < static_cast<int>(rows_.size()))
                p.Put(Width() - 1, Height() - 1, U'▼', 8, bg);
        }
    }
    void HandleMouse(const Event& e, int, int) override {
        if (e.action == MouseAction::WheelUp) Scroll(-3);
        if (e.action == MouseAction::WheelDown) Scroll(3);
    }

private:
    std::vector<std::u32string> rows_;
    int top_ = 0;
};

// A box button: arrows move between the buttons, a plain access letter presses its button,
// Up/Down and the page keys scroll the message.
class BoxButton : public CommandButton {
public:
    BoxButton(std::string caption, MessageText* text, std::vector<BoxButton*>* all)
        : CommandButton("cmdBox", std::move(caption)), text_(text), all_(all) {}
    // The base class sees the key first, so its own handling wins over the box's. Keys with Ctrl
    // or Alt that it declines are left to the caller.
    bool HandleKey(const Event& e) override {
        if (CommandButton::HandleKey(e)) return true;
        if (e.ctrl || e.alt) return false;
        Form* f = ParentForm();
        if (e.key == kKeyLeft || e.key == kKeyRight) {
            if (f) f->FocusNext(e.key == kKeyLeft);
            return true;
        }
        if (text_) {
            // A page is one row less than the height, so one line stays in view across the jump; a
            // one-row text still moves by one.
            int page = std::max(1, text_->Height() - 1);
            switch (e.key) {
                case kKeyUp: text_->Scroll(-1); return true;
                case kKeyDown: text_->Scroll(1); return true;
                case kKeyPageUp: text_->Scroll(-page); return true;
                case kKeyPageDown: text_->Scroll(page); return true;
                default: break;
            }
        }
        if (e.key < 0x80) {
            char32_t k = FoldKey(e.key);
            for (BoxButton* b : *all_)
                if (b->AccessKey() == k) {
                    b->Press();
                    return true;
                }
        }
        return false;
    }

private:
    MessageText* text_;
    // Points at the list in MsgBox, which is still being filled while the buttons are made.
    // Through the pointer, the first button also sees those added after it.
    std::vector<BoxButton*>* all_;
};

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
constexpr int kMaxTextWidth = 70;
constexpr int kMaxTextRows = 16;

}  // namespace

int MsgBox(std::string_view text, int kind, std::string_view title) {
    std::vector<ButtonSpec> specs = ButtonsOf(kind);
    Application* app = Application::Current();
    std::string shownTitle(title.empty() && app ? std::string_view(app->Title) : title);
    BoxRecord record;
    record.title = shownTitle;
    record.text = std::string(text);
    record.kind = kind;
    if (!app || app->Quitting()) {
        record.result = FallbackResult(specs);
        if (app) app->GetBackend().NoteBox(record);
        return record.result;
    }
    // A scripted answer replaces the whole dialog and is returned as given, without being compared
    // with the kind's buttons.
    if (std::optional<BoxAnswer> scripted = app->GetBackend().TakeBoxAnswer()) {
        record.result = scripted->result;
        app->GetBackend().NoteBox(record);
        return record.result;
    }

    std::vector<std::u32string> rows = WrapCells(DisplayCodePoints(text), kMaxTextWidth);
    // Keeps at least one text row, so the message control never gets a height of zero.
    if (rows.empty()) rows.emplace_back();
    int textWidth = 0;
    for (const auto& r : rows) textWidth = std::max<int>(textWidth, static_cast<int>(r.size()));
    int nButtons = static_cast<int>(specs.size());
    // Gaps lie only between buttons: three take 3 * 10 + 2 * 2 = 34 cells.
    int buttonsWidth = nButtons * kButtonWidth + (nButtons - 1) * kButtonGap;
    int titleWidth = static_cast<int>(DisplayCodePoints(shownTitle).size()) + 4;
    int clientW = std::min(kScreenWidth - 4,
                           std::max({textWidth + 4, buttonsWidth + 4, titleWidth, 24}));
    int textRows = std::min<int>(static_cast<int>(rows.size()), kMaxTextRows);
    // One blank row, the text, another blank row and two rows for the buttons. Three text rows
    // give 7, with the text at rows 1 to 3 and the buttons from row 5. The form adds 2 more each
    // way.
    int clientH = 1 + textRows + 1 + 2;
    int width = clientW + 2, height = clientH + 2;

    Form box("frmMsgBox", shownTitle);
    box.SetGeometry((kScreenHeight - height) / 2, (kScreenWidth - width) / 2, height, width);
    box.SetBackColor(7);
    // Declared after box, as the buttons are, so these controls are destroyed while the form still
    // exists.
    MessageText message(std::move(rows));
    message.SetGeometry(1, 2, textRows, clientW - 4);
    box.Add(message);
    std::vector<std::unique_ptr<BoxButton>> buttons;
    std::vector<BoxButton*> all;
    // Zero stands for no choice yet, which works because the button ids start at 1.
    int result = 0;
    int x = (clientW - buttonsWidth) / 2;
    for (const ButtonSpec& s : specs) {
        auto b = std::make_unique<BoxButton>(s.caption, &message, &all);
        b->SetGeometry(clientH - 2, x, 2, kButtonWidth);
        int id = s.result;
        b->Click = [&box, &result, id] {
            result = id;
            box.Hide();
        };
        box.Add(*b);
        all.push_back(b.get());
        buttons.push_back(std::move(b));
        x += kButtonWidth + kButtonGap;
    }
    // Bits 8 and 9 hold the default's index, capped at the last button: kMbOkCancel +
    // kMbDefaultButton3 asks for index 2 and gets 1.
    int def = std::min((kind >> 8) & 3, nButtons - 1);
    buttons[def]->SetDefault(true);
    for (std::size_t i = 0; i < specs.size(); ++i)
        if (specs[i].result == kIdCancel) buttons[i]->SetCancel(true);
    if ((kind & 7) == kMbOkOnly) buttons[0]->SetCancel(true);
    buttons[def]->SetFocus();

    box.ShowModal();
    box.Hide();
    // If the modal run ended without a button click, the answer is the same as when no box can be
    // shown.
    record.result = result != 0 ? result : FallbackResult(specs);
    app->GetBackend().NoteBox(record);
    return record.result;
}

}  // namespace forms
