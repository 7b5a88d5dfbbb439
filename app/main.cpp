// Annotrix: runs the start-up sequence on the terminal and the event loop until Exit.
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "forms/terminal_backend.h"
#include "platform/allocator_limits.h"
#include "ui/app_start.h"

int main(int argc, char** argv) {
    platform::LimitAllocatorCaching();
    try {
        std::vector<std::string> arguments(argv, argv + argc);
        // The terminal is taken over only when the window is about to be shown, and given
        // back when this object goes away.
        std::optional<forms::TerminalBackend> terminal;
        return ui::RunAnnotrix(
            arguments, [&terminal]() -> forms::Backend& { return terminal.emplace(); }, std::cout,
            std::cerr, [] { return forms::TerminalBackend::CheckAvailable(); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "annotrix: %s\n", e.what());
        return 1;
    }
}
