#pragma once
// Message and input boxes: modal forms of the toolkit, shown over the active form.
#include <string>
#include <string_view>

namespace forms {

// Kinds: the buttons, plus 256 (512) to make the second (third) button the default.
constexpr int kMbOkOnly = 0;
constexpr int kMbOkCancel = 1;
constexpr int kMbAbortRetryIgnore = 2;
constexpr int kMbYesNoCancel = 3;
constexpr int kMbYesNo = 4;
constexpr int kMbRetryCancel = 5;
constexpr int kMbDefaultButton2 = 256;
constexpr int kMbDefaultButton3 = 512;

// Results.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Shows text (CR LF separates lines; long lines wrap; a long text scrolls) with the kind's
// buttons and returns the button chosen. An empty title shows the application's Title.
// Esc chooses Cancel where there is one (OK in an OK-only box); Yes/No boxes need an answer.
// When no box can be shown (no application, or it is quitting) the result is Cancel, else No,
// else the first button.
int MsgBox(std::string_view text, int kind = kMbOkOnly, std::string_view title = {});

// Asks for one line of text; returns it, or "" when cancelled. An empty title shows the
// application's Title.
std::string InputBox(std::string_view prompt, std::string_view title = {},
                     std::string_view defaultText = {});

}  // namespace forms
