#pragma once
// The codes the opening explorer's index and its build files are written in: little-endian
// integers, base-128 varints, and a bit stream with fixed-width fields, Rice codes (a unary
// quotient and `k` low bits) and Elias-gamma codes for numbers of unknown size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/little_endian.h"

namespace exporting {

using platform::GetLittleEndian;
using platform::PutLittleEndian;
void AppendLittle(std::string& out, std::uint64_t value, int bytes);

void AppendVarint(std::string& out, std::uint64_t value);
// Reads a varint at `pos` of [data, data + size); false when it runs past the end.
bool ReadVarint(const std::uint8_t* data, std::size_t size, std::size_t& pos, std::uint64_t& value);

class BitWriter {
  public:
    void Put(std::uint64_t value, int bits);  // the low `bits` bits, 0..64
    void PutRice(std::uint64_t value, int k);
    void PutGamma(std::uint64_t value);  // value >= 1
    // The bits written so far, the last byte padded with zeros; the writer is emptied.
    std::string Take();

  private:
    std::string bytes_;
    std::uint64_t pending_ = 0;
    int pendingBits_ = 0;
};

// Reads what a BitWriter wrote; every read fails (returns false) past the end.
class BitReader {
  public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Get(int bits, std::uint64_t& value);
    bool GetRice(int k, std::uint64_t& value);
    bool GetGamma(std::uint64_t& value);

  private:
    bool Bit(bool& bit);
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t bit_ = 0;
};

// Bits that hold every number below `count` (at least 1).
int BitsFor(std::uint64_t count);

}  // namespace exporting
