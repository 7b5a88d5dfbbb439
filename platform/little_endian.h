#pragma once
// Little-endian integers of 1 to 8 bytes in byte buffers, for the files the program writes
// (the game index, the explorer index), byte by byte so that no layout of the machine counts.
#include <cstdint>

namespace platform {

inline void PutLittleEndian(std::uint8_t* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint64_t GetLittleEndian(const std::uint8_t* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

}  // namespace platform
