#pragma once
// How much memory the machine has, for sizes a user may set too large.
#include <cstdint>

namespace platform {

// The machine's physical memory in bytes; 0 when it cannot be told.
std::int64_t PhysicalMemoryBytes();

}  // namespace platform
