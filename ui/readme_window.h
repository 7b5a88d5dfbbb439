#pragma once
// The readme window `Annot`: readme.txt shown whole in a text box that fills the screen below
// the top row, with one button to close it. The file is read afresh each time it is shown, so
// anything typed into the box is forgotten.
#include <string>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/text_box.h"
#include "platform/result.h"

namespace ui {

inline constexpr const char* kReadmeCaption = "ReadMe.Txt";
inline constexpr const char* kReadmeCloseCaption = "Close Help Window";

// The bytes of the readme, or a message for the user naming the file: " is missing." after
// its full path when it does not exist, the path and the reason when it cannot be read.
platform::Result<std::string> ReadReadme(const std::string& path);

class ReadmeWindow {
public:
    ReadmeWindow();
    ReadmeWindow(const ReadmeWindow&) = delete;
    ReadmeWindow& operator=(const ReadmeWindow&) = delete;

    // Reads the file at `path` and shows it modally; returns once the window is closed. When
    // the file cannot be read a message box (without a title) says so, no window opens, and
    // the result is false.
    bool ShowReadme(const std::string& path);
    // Shows `text` in the same window under `caption`, modally.
    void ShowText(const std::string& caption, std::string text);

    void OnClose();

    // ---- the window and its controls, under their own names ----
    forms::Form Annot;
    forms::TextBox txtAnnot;
    forms::CommandButton cmdAnnotClose;
};

}  // namespace ui
