/*
 * Multiplies the physical page count by the page size, or gives 0 when sysconf cannot supply
 * either.
 */
#include "platform/machine_memory.h"

#include <unistd.h>

namespace platform {

std::int64_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::int64_t>(pages) * pageSize;
}

}  // namespace platform
