#include "ui/readme_window.h"

#include "forms/message_box.h"
#include "platform/byte_file.h"
#include "platform/file_status.h"

namespace ui {

ReadmeText ReadReadme(const std::string& path) {
    ReadmeText out;
    if (platform::PathMissing(path)) {
        out.message = path + " is missing.";
        return out;
    }
    platform::ByteFile file;
    if (!file.Open(path)) {
        out.message = file.LastError();
        return out;
    }
    // Read to the end whatever the size; the file may still grow or shrink while it is read.
    char buffer[1 << 16];
    std::int64_t offset = 0;
    for (;;) {
        const std::int64_t got = file.ReadAt(offset, buffer, sizeof buffer);
        if (got < 0) {
            out.message = file.LastError();
            out.text.clear();
            return out;
        }
        if (got == 0) break;
        out.text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    out.ok = true;
    return out;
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
    ReadmeText readme = ReadReadme(path);
    if (!readme.ok) {
        forms::MsgBox(readme.message, forms::kMbOkOnly);
        return false;
    }
    ShowText(kReadmeCaption, std::move(readme.text));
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
