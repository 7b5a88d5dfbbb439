// Placeholder until the perft command is built: says so and fails.
#include <cstdio>

#include "tool/commands.h"

int RunPerftCommand(const std::vector<std::string>&) {
    std::fputs("annotrix-tool: the perft command is not built yet\n", stderr);
    return 2;
}
