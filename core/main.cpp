// Placeholder entry point until the toolkit's application loop lands.
#include <cstdio>

int main() {
    std::fputs("annotrix: not built yet\n", stderr);
    return 1;
}
