// The input box: a prompt, one line to type in, OK and Cancel. Enter is OK, Esc is Cancel.
#include <algorithm>

#include "forms/application.h"
#include "forms/command_button.h"
#include "forms/display_text.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/text_box.h"

namespace forms {

namespace {
constexpr int kClientWidth = 60;
constexpr int kMaxPromptRows = 8;
}  // namespace

// Tries a scripted answer first and builds the form only when there is none. Whenever an
// application exists, the box is noted with its backend, even if it was not opened. Cancelling and
// accepting an empty line both return an empty string.
std::string InputBox(std::string_view prompt, std::string_view title,
                     std::string_view defaultText) {
    Application* app = Application::Current();
    BoxRecord record;
    record.input = true;
    record.title = std::string(title.empty() && app ? std::string_view(app->Title) : title);
    record.text = std::string(prompt);
    record.defaultText = std::string(defaultText);
    if (!app || app->Quitting()) {
        if (app) app->GetBackend().NoteBox(record);
        return {};
    }
    if (std::optional<BoxAnswer> scripted = app->GetBackend().TakeBoxAnswer()) {
        record.answer = scripted->text;
        app->GetBackend().NoteBox(record);
        return record.answer;
    }

    // Two cells of margin on each side: 60 - 4 = 56.
    int textWidth = kClientWidth - 4;
    // An empty prompt still gets one row, and a long one gets no more than eight.
    int promptRows = std::clamp<int>(
        static_cast<int>(WrapCells(DisplayCodePoints(prompt), textWidth).size()), 1, kMaxPromptRows);
    // prompt, blank, text line, blank, buttons (face and shadow)
    int clientH = 1 + promptRows + 1 + 1 + 1 + 2;
    int width = kClientWidth + 2, height = clientH + 2;

    Form box("frmInputBox", record.title);
    // A one-row prompt gives clientH 7, so the box is 9 high and 62 wide, at row 8 and column 9.
    box.SetGeometry((kScreenHeight - height) / 2, (kScreenWidth - width) / 2, height, width);
    box.SetBackColor(7);
    Label lblPrompt("lblPrompt", std::string(prompt));
    lblPrompt.SetUseMnemonic(false);
    lblPrompt.SetGeometry(1, 2, promptRows, textWidth);
    TextBox txtAnswer("txtAnswer");
    txtAnswer.SetGeometry(1 + promptRows + 1, 2, 1, textWidth);
    txtAnswer.SetBackColor(15);
    txtAnswer.SetForeColor(0);
    txtAnswer.SetText(std::string(defaultText));
    CommandButton cmdOK("cmdOK", "OK"), cmdCancel("cmdCancel", "Cancel");
    // Two buttons of 10 with a gap of 2 take 22 cells, so they start at columns 19 and 31.
    int buttonsX = (kClientWidth - (10 + 2 + 10)) / 2;
    cmdOK.SetGeometry(clientH - 2, buttonsX, 2, 10);
    cmdCancel.SetGeometry(clientH - 2, buttonsX + 12, 2, 10);
    box.Add(lblPrompt);
    box.Add(txtAnswer);
    box.Add(cmdOK);
    box.Add(cmdCancel);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    // Set by OK alone, so any other way out of the loop counts as cancelled.
    bool accepted = false;
    cmdOK.Click = [&] {
        accepted = true;
        box.Hide();
    };
    cmdCancel.Click = [&] { box.Hide(); };
    txtAnswer.SetSelStart(0);
    txtAnswer.SetSelLength(static_cast<int>(txtAnswer.Text().size()));
    // The form is not shown yet, so this is held as a pending request.
    txtAnswer.SetFocus();

    box.ShowModal();
    // The loop also ends when the application quits, which can leave the form visible.
    box.Hide();
    record.answer = accepted ? txtAnswer.Text() : std::string();
    app->GetBackend().NoteBox(record);
    return record.answer;
}

}  // namespace forms
