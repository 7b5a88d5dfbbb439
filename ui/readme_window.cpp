/*
 * Loads a text file whole into memory and shows it in a modal form with one closing button.
 * ShowReadme reads first and opens the form only on success; a failure's message goes to a message
 * box instead. ShowText fills and places the controls before ShowModal, which holds the caller
 * until OnClose hides the form.
 */
#include "ui/readme_window.h"

#include "forms/message_box.h"
#include "platform/byte_file.h"
#include "platform/file_status.h"

namespace ui {

platform::Result<std::string> ReadReadme(const std::string& path) {
    if (platform::PathMissing(path)) return platform::Failure{path + " is missing."};
    platform::ByteFile file;
    if (!file.Open(path)) return platform::Failure{file.LastError()};
    // Read to the end whatever the size; the file may still grow or shrink while it is read.
    char buffer[1 << 16];
    std::string text;
    std::int64_t offset = 0;
    for (;;) {
        // A short read is fine, because offset advances by the bytes received: 70000 bytes may
        // come as 65536, then 4464, then 0 for the end. A negative count discards the text
        // gathered so far.
        const std::int64_t got = file.ReadAt(offset, buffer, sizeof buffer);
        if (got < 0) return platform::Failure{file.LastError()};
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return text;
}

ReadmeWindow::ReadmeWindow()
    : Annot("Annot"), txtAnnot("txtAnnot", true), cmdAnnotClose("cmdAnnotClose") {
    Annot.Add(txtAnnot);
    Annot.Add(cmdAnnotClose);
    txtAnnot.SetGeometry(0, 0, 21, 78);
    txtAnnot.SetScrollBars(forms::kScrollVertical);
    txtAnnot.SetBackColor(15);
    txtAnnot.SetForeColor(0);
    cmdAnnotClose.SetHeight(1);
    cmdAnnotClose.SetCancel(true);  // Esc closes the window too
    cmdAnnotClose.Click = [this] { OnClose(); };
}

bool ReadmeWindow::ShowReadme(const std::string& path) {
    platform::Result<std::string> readme = ReadReadme(path);
    if (!readme.ok) {
        forms::MsgBox(readme.message, forms::kMbOkOnly);
        return false;
    }
    ShowText(kReadmeCaption, std::move(readme.value));
    return true;
}

void ReadmeWindow::ShowText(const std::string& caption, std::string text) {
    txtAnnot.SetText(std::move(text));
    Annot.SetGeometry(1, 0, 24, 80);
    Annot.SetCaption(caption);
    txtAnnot.SetGeometry(0, 0, 21, 78);
    cmdAnnotClose.SetGeometry(21, 24, 1, 25);
    cmdAnnotClose.SetCaption(kReadmeCloseCaption);
    txtAnnot.SetFocus();
    Annot.ShowModal();
}

void ReadmeWindow::OnClose() { Annot.Hide(); }

}  // namespace ui
