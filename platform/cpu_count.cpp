#include "platform/cpu_count.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace platform {

int UsableCpuCount() {
    if (const char* set = std::getenv("ANNOTRIX_WORKERS")) {
        char* end = nullptr;
        const long n = std::strtol(set, &end, 10);
        if (end != set && *end == '\0' && n >= 1 && n <= 1024) return static_cast<int>(n);
    }
    // hardware_concurrency counts every processor of the machine, also those a taskset or a
    // container keeps the process off.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof(mask), &mask) == 0) {
        const int n = CPU_COUNT(&mask);
        if (n >= 1) return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace platform
