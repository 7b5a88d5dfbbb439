#pragma once
// Handing a finished export text to the clipboard, with the user's messages for each way it
// can fail. The transfer opens the clipboard, empties it and closes it, then opens it again
// for the text and closes it; whatever happens, the export goes on afterwards.
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"

namespace exporting {

// No desktop session and no terminal to send the OSC 52 sequence to.
inline constexpr std::string_view kClipboardNoSessionMessage = "Windows is not running now.";
// A desktop session, but no copy tool on PATH and no terminal for OSC 52.
inline constexpr std::string_view kClipboardNoRouteMessage = "No windows clipboard detected.";
// Opening, emptying or closing failed (the clipboard is busy or its route cannot be opened).
inline constexpr std::string_view kClipboardBusyMessage = "Clipboard in use by another process.";
// Writing the text failed.
inline constexpr std::string_view kClipboardWriteFailedMessage = "Export to Clipboard failed.";

// Puts `text` on the clipboard, exactly its bytes (no terminating 0). Returns the messages to
// show, each in an OK box without a title, in order; none when the text arrived. At most two:
// a failed write followed by a failed close.
std::vector<std::string> ClipboardExport(std::string_view text, platform::ClipboardLayer& clipboard);

}  // namespace exporting
