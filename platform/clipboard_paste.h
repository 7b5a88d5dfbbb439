#pragma once
// Reading the desktop clipboard's text, the other way of the clipboard transport: the paste
// tool of the desktop session runs directly (no shell) and its output is the text.
#include <optional>
#include <string>

#include "platform/clipboard.h"

namespace platform {

// The clipboard's text through the desktop session's paste tool: wl-paste under Wayland,
// otherwise xclip or xsel. Nothing without a session, without a tool, or when the tool fails;
// a terminal's clipboard (OSC 52) cannot be read back, so the user pastes into the box there.
std::optional<std::string> ReadClipboardText(const ClipboardEnvironment& env);

}  // namespace platform
