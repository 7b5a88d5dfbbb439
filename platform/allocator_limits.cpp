#include "platform/allocator_limits.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void LimitAllocatorCaching() {
#if defined(__GLIBC__)
    // Above the line readers' buffers (up to 1 MiB), which would otherwise be mapped and
    // dropped again for every run of a batch; far below the 32 MiB the limits grow to.
    constexpr int kMapFrom = (1 << 20) + (64 << 10);
    constexpr int kKeepAtTop = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kMapFrom);
    mallopt(M_TRIM_THRESHOLD, kKeepAtTop);
#endif
}

}  // namespace platform
