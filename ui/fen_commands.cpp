// Edit > Copy FEN: the shown position's FEN to the clipboard, as the export's clipboard
// destination hands its text over. Paste FEN (setup mode, its button or Ctrl+P): the board set
// up from a FEN, the clipboard's text proposed in a box where one can be typed or pasted.
#include "export/clipboard_export.h"
#include "forms/message_box.h"
#include "platform/clipboard_paste.h"
#include "position/setup_rules.h"
#include "ui/main_window.h"

namespace ui {

namespace {

constexpr const char* kPasteFenPrompt = "FEN of the position to set up:";
constexpr const char* kPasteFenTitle = "Paste FEN";

}  // namespace

void MainWindow::OnCopyFen() {
    const std::string fen = session_.ShownFen();
    std::vector<std::string> messages;
    if (clipboard) {
        messages = exporting::ClipboardExport(fen, *clipboard);
    } else {
        platform::SystemClipboard system(platform::CurrentClipboardEnvironment());
        messages = exporting::ClipboardExport(fen, system);
    }
    for (const std::string& m : messages) forms::MsgBox(m, forms::kMbOkOnly);
    if (messages.empty()) lblMsg.SetCaption("FEN on the clipboard");
}

void MainWindow::OnPasteFen() {
    const std::optional<std::string> held =
        ReadClipboard ? ReadClipboard()
                      : platform::ReadClipboardText(platform::CurrentClipboardEnvironment());
    // Only the clipboard's first line is proposed: a FEN is one line.
    std::string proposed = held.value_or("");
    proposed = proposed.substr(0, proposed.find_first_of("\r\n"));
    const std::string typed = forms::InputBox(kPasteFenPrompt, kPasteFenTitle, proposed);
    if (typed.empty()) return;
    const platform::Status set = session_.SetupFromFen(typed);
    if (!set) {
        forms::MsgBox(set.message, forms::kMbOkOnly, kPasteFenTitle);
        return;
    }
    Board.PaintSquares(state_.SetupPosition);
    Setup.ShowStart(position::SetupStartFrom(state_.SetupPosition));
    lblMsg.SetCaption("");
}

}  // namespace ui
