/*
 * Runs the clipboard through an emptying round and a writing round, gathering messages for the
 * caller instead of showing them. A failure before the text is written ends the transfer with one
 * message; from the write on, failures add up.
 */
#include "export/clipboard_export.h"

namespace exporting {

std::vector<std::string> ClipboardExport(std::string_view text, platform::ClipboardLayer& clipboard) {
    std::vector<std::string> messages;
    auto show = [&](std::string_view message) { messages.emplace_back(message); };

    if (!clipboard.SessionPresent()) {
        show(kClipboardNoSessionMessage);
        return messages;
    }
    if (!clipboard.ServicesPresent()) {
        show(kClipboardNoRouteMessage);
        return messages;
    }

    // First round: clear whatever the clipboard held.
    if (!clipboard.Open()) {
        show(kClipboardBusyMessage);
        return messages;
    }
    if (!clipboard.Empty()) {
        show(kClipboardBusyMessage);
        // The result is not looked at, since the busy message has already been given.
        clipboard.Close();
        return messages;
    }
    if (!clipboard.Close()) {
        show(kClipboardBusyMessage);
        return messages;
    }

    // Second round: the text itself. A failed write still closes the clipboard.
    if (!clipboard.Open()) {
        show(kClipboardBusyMessage);
        return messages;
    }
    if (!clipboard.SetText(text)) show(kClipboardWriteFailedMessage);
    if (!clipboard.Close()) show(kClipboardBusyMessage);
    return messages;
}

}  // namespace exporting
