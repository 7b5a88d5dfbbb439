#pragma once
// How much freed memory the C library's allocator may keep for later, for the whole process.
//
// By default glibc raises the size from which it maps a large block on its own each time such a
// block is freed (up to 32 MiB), and with it the free memory an arena keeps at its top. After
// a few MiB-sized decoder windows and line buffers come and go, every worker thread's arena
// then holds MiB that nothing uses (an export on fifteen threads held 40 MiB for a heap of
// 14 MiB). Fixing both limits keeps large blocks mapped, and given back when freed.
namespace platform {

// Call once, at the start of main, before any thread is started.
void LimitAllocatorCaching();

}  // namespace platform
