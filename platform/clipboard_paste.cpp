/*
 * Walks a fixed table of paste tools in order and returns the output of the first whose display
 * variable is set and whose program is on PATH.
 */
#include "platform/clipboard_paste.h"

#include <chrono>
#include <vector>

namespace platform {

std::optional<std::string> ReadClipboardText(const ClipboardEnvironment& env) {
    struct Candidate {
        const char* name;
        bool wayland;
        std::vector<std::string> arguments;
    };
    const Candidate candidates[] = {
        {"wl-paste", true, {"--no-newline", "--type", "text/plain"}},
        {"xclip", false, {"-selection", "clipboard", "-out"}},
        {"xsel", false, {"--clipboard", "--output"}},
    };
    for (const Candidate& c : candidates) {
        const std::string& session = c.wayland ? env.waylandDisplay : env.display;
        if (session.empty()) continue;
        const std::string program = FindExecutable(c.name, env.path);
        if (program.empty()) continue;
        std::string text;
        // Only one tool is ever run, so a failing wl-paste is not followed by xclip even when
        // $DISPLAY is set too.
        if (!RunForOutput(program, c.arguments, text, std::chrono::seconds(5))) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

}  // namespace platform
