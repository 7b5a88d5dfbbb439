/*
 * Writes numbers as fixed-width bytes, varints or a bit stream, and reads the last two back. Bits
 * fill each byte from the lowest up. The stream holds no field widths or code kinds, so a reader
 * must ask for the same codes, widths and `k` in the order they were written. BitWriter holds back
 * an unfinished byte until Take().
 */
#include "export/opening_codes.h"

#include <bit>

namespace exporting {

void AppendLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

void AppendVarint(std::string& out, std::uint64_t value) {
    // Seven bits a byte, lowest group first, the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

bool ReadVarint(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                std::uint64_t& value) {
    value = 0;
    // Ten groups of seven bits are enough for 64; a tenth byte that still asks for more is
    // refused.
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos >= size) return false;
        const std::uint8_t byte = data[pos++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

void BitWriter::Put(std::uint64_t value, int bits) {
    // Bits go out lowest first; at most 32 are added to the pending word at a time.
    while (bits > 0) {
        const int now = bits > 32 ? 32 : bits;
        const std::uint64_t part = value & ((std::uint64_t{1} << now) - 1);
        // Fewer than 8 bits are left pending between rounds, so adding 32 makes at most 39 and the
        // word cannot overflow.
        pending_ |= part << pendingBits_;
        pendingBits_ += now;
        value = now == 64 ? 0 : value >> now;
        bits -= now;
        while (pendingBits_ >= 8) {
            bytes_ += static_cast<char>(pending_ & 0xFF);
            pending_ >>= 8;
            pendingBits_ -= 8;
        }
    }
}

void BitWriter::PutRice(std::uint64_t value, int k) {
    // The quotient goes out as ones and the 0 below ends it: with k = 2, 13 is three ones, a 0,
    // then its low two bits.
    for (std::uint64_t q = value >> k; q > 0; q -= q > 32 ? 32 : q)
        Put((std::uint64_t{1} << (q > 32 ? 32 : q)) - 1, q > 32 ? 32 : static_cast<int>(q));
    Put(0, 1);
    Put(value, k);
}

void BitWriter::PutGamma(std::uint64_t value) {
    const int width = static_cast<int>(std::bit_width(value));
    // One zero fewer than the value has bits, which tells the reader how many bits follow the
    // leading 1: 5 is 00101.
    Put(0, width - 1);
    // The value's bits from the highest down, so the leading 1 ends the run of zeros.
    for (int i = width - 1; i >= 0; --i) Put((value >> i) & 1, 1);
}

std::string BitWriter::Take() {
    if (pendingBits_ > 0) bytes_ += static_cast<char>(pending_ & 0xFF);
    pending_ = 0;
    pendingBits_ = 0;
    std::string out;
    out.swap(bytes_);
    return out;
}

bool BitReader::Bit(bool& bit) {
    if (bit_ >= size_ * 8) return false;
    bit = (data_[bit_ >> 3] >> (bit_ & 7)) & 1;
    ++bit_;
    return true;
}

bool BitReader::Get(int bits, std::uint64_t& value) {
    value = 0;
    // Checked before any bit is taken, so a failed read leaves the position as it was.
    if (bit_ + static_cast<std::size_t>(bits) > size_ * 8) return false;
    for (int i = 0; i < bits;) {
        const int inByte = static_cast<int>(bit_ & 7);
        const int take = std::min(8 - inByte, bits - i);
        const std::uint64_t part = (data_[bit_ >> 3] >> inByte) & ((1u << take) - 1);
        value |= part << i;
        i += take;
        bit_ += static_cast<std::size_t>(take);
    }
    return true;
}

bool BitReader::GetRice(int k, std::uint64_t& value) {
    std::uint64_t q = 0;
    for (bool bit = true;;) {
        if (!Bit(bit)) return false;
        if (!bit) break;
        if (++q > (std::uint64_t{1} << 40)) return false;
    }
    std::uint64_t low = 0;
    if (!Get(k, low)) return false;
    // A quotient whose shift by `k` would lose high bits is refused.
    if (k > 0 && q > (~std::uint64_t{0} >> k)) return false;
    value = (q << k) | low;
    return true;
}

bool BitReader::GetGamma(std::uint64_t& value) {
    int zeros = 0;
    for (bool bit = false;;) {
        if (!Bit(bit)) return false;
        if (bit) break;
        if (++zeros > 63) return false;
    }
    value = 1;
    for (int i = 0; i < zeros; ++i) {
        bool bit = false;
        if (!Bit(bit)) return false;
        value = (value << 1) | (bit ? 1 : 0);
    }
    return true;
}

int BitsFor(std::uint64_t count) {
    // The largest number is count - 1: 8 numbers need 3 bits, 9 need 4.
    return count <= 1 ? 1 : static_cast<int>(std::bit_width(count - 1));
}

}  // namespace exporting
