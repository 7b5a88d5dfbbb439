#include "platform/allocator_limits.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void LimitAllocatorCaching() {
#if defined(__GLIBC__)
    // glibc's own first values, kept fixed instead of growing.
    constexpr int kMapFrom = 128 * 1024;
    constexpr int kKeepAtTop = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMapFrom);
    mallopt(M_TRIM_THRESHOLD, kKeepAtTop);
#endif
}

}  // namespace platform
