#pragma once
// Whole-range pread/pwrite that retry on interruption and on short transfers.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace platform {

// Reads up to `size` bytes at `offset`, stopping early only at the end of the file.
// Returns the number of bytes read, or -1 with errno set.
std::int64_t PreadFull(int fd, void* buffer, std::size_t size, off_t offset);

// Writes all `size` bytes at `offset`. Returns false with errno set on failure
// (a write that makes no progress reports ENOSPC).
bool PwriteFull(int fd, const void* buffer, std::size_t size, off_t offset);

}  // namespace platform
