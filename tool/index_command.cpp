// Placeholder until the index command is built: says so and fails.
#include <cstdio>

#include "tool/commands.h"

int RunIndexCommand(const std::vector<std::string>&) {
    std::fputs("annotrix-tool: the index command is not built yet\n", stderr);
    return 2;
}
