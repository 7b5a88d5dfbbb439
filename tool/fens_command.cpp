// Placeholder until the fens command is built: says so and fails.
#include <cstdio>

#include "tool/commands.h"

int RunFensCommand(const std::vector<std::string>&) {
    std::fputs("annotrix-tool: the fens command is not built yet\n", stderr);
    return 2;
}
