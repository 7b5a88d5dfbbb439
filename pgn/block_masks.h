#pragma once
// The block scanner's view of 64 bytes at a time: bit masks of the bytes that matter to it
// (line ends, "[", low bytes, the letters and blanks of tag names, comment bytes), made with
// the compares every x86-64 processor has (plain C++ elsewhere), with 32-byte compares, or
// with 64-byte compares into mask registers. Each kind has the same static functions, so the
// scan is one template over them; the results are the same whichever is used.
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pgn::block_masks {

constexpr std::size_t kBlock = 64;

// For 64 bytes: which are LF, which CR, which '[', and which are below '!' or above 0x7F
// (blanks, line ends, other control bytes, the lead byte of a byte-order mark). A line whose
// first byte is none of these is neither blank nor a tag line nor a byte-order mark.
struct BlockMasks {
    std::uint64_t lf = 0, cr = 0, bracket = 0, low = 0;
};

// For 64 bytes in a header: which are ASCII letters or digits, and which are blanks. They tell
// most tag lines from their opening bytes ("[", a name of letters and digits, a blank).
struct TagMasks {
    std::uint64_t alnum = 0, space = 0;
};

// The masks with the instructions every x86-64 processor has (or plain C++ elsewhere), and a
// bit count written out, as the portable build has no popcount instruction and the library
// call costs more than these few steps.
struct PortableBlocks {
    static BlockMasks MasksOf(const unsigned char* p) {
        BlockMasks m;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i bracket = _mm_set1_epi8('[');
        const __m128i bang = _mm_set1_epi8('!');  // signed: bytes above 0x7F compare below it
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const int shift = 16 * i;
            m.lf |= Bits(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))) << shift;
            m.cr |= Bits(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))) << shift;
            m.bracket |= Bits(_mm_movemask_epi8(_mm_cmpeq_epi8(v, bracket))) << shift;
            m.low |= Bits(_mm_movemask_epi8(_mm_cmplt_epi8(v, bang))) << shift;
        }
#else
        for (std::size_t i = 0; i < kBlock; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if (p[i] == '\n') m.lf |= bit;
            if (p[i] == '\r') m.cr |= bit;
            if (p[i] == '[') m.bracket |= bit;
            if (p[i] < '!' || p[i] > 0x7F) m.low |= bit;
        }
#endif
        return m;
    }
    static TagMasks TagMasksOf(const unsigned char* p) {
        TagMasks t;
#if defined(__SSE2__)
        // Signed compares: bytes above 0x7F are below every bound.
        const __m128i beforeDigits = _mm_set1_epi8('0' - 1), afterDigits = _mm_set1_epi8('9' + 1);
        const __m128i beforeLetters = _mm_set1_epi8('a' - 1), afterLetters = _mm_set1_epi8('z' + 1);
        const __m128i lowerCase = _mm_set1_epi8(0x20), blank = _mm_set1_epi8(' ');
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const __m128i folded = _mm_or_si128(v, lowerCase);
            const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, beforeDigits), _mm_cmplt_epi8(v, afterDigits));
            const __m128i letter =
                _mm_and_si128(_mm_cmpgt_epi8(folded, beforeLetters), _mm_cmplt_epi8(folded, afterLetters));
            const int shift = 16 * i;
            t.alnum |= Bits(_mm_movemask_epi8(_mm_or_si128(digit, letter))) << shift;
            t.space |= Bits(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank))) << shift;
        }
#else
        for (std::size_t i = 0; i < kBlock; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            const unsigned char folded = p[i] | 0x20;
            if ((p[i] >= '0' && p[i] <= '9') || (folded >= 'a' && folded <= 'z')) t.alnum |= bit;
            if (p[i] == ' ') t.space |= bit;
        }
#endif
        return t;
    }
    // Which of 64 bytes equal `c`.
    static std::uint64_t EqualMask(const unsigned char* p, unsigned char c) {
        std::uint64_t mask = 0;
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            mask |= Bits(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))) << (16 * i);
        }
#else
        for (std::size_t i = 0; i < kBlock; ++i) {
            if (p[i] == c) mask |= std::uint64_t{1} << i;
        }
#endif
        return mask;
    }
    // Which of 64 bytes are "{", ";" or "%": the bytes that can open a comment or hide one.
    static std::uint64_t CommentOpenersOf(const unsigned char* p) {
        std::uint64_t mask = 0;
#if defined(__SSE2__)
        // "{" is 0x7B and ";" 0x3B: with bit 6 set both are 0x7B, and no other byte is.
        const __m128i brace = _mm_set1_epi8('{'), bit6 = _mm_set1_epi8(0x40), percent = _mm_set1_epi8('%');
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, bit6), brace), _mm_cmpeq_epi8(v, percent));
            mask |= Bits(_mm_movemask_epi8(hit)) << (16 * i);
        }
#else
        for (std::size_t i = 0; i < kBlock; ++i) {
            if (p[i] == '{' || p[i] == ';' || p[i] == '%') mask |= std::uint64_t{1} << i;
        }
#endif
        return mask;
    }
    static int BitCount(std::uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ULL);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
    }
    static std::uint64_t Bits(int movemask) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(movemask));
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define ANNOTRIX_WIDE_BLOCKS 1
// The same with 32-byte compares and the popcount instruction, for processors that have them.
struct WideBlocks {
    __attribute__((target("avx2,popcnt"))) static BlockMasks MasksOf(const unsigned char* p) {
        BlockMasks m;
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i bracket = _mm256_set1_epi8('[');
        const __m256i bang = _mm256_set1_epi8('!');  // signed: bytes above 0x7F compare below it
        for (int i = 0; i < 2; ++i) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
            const int shift = 32 * i;
            m.lf |= Bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf))) << shift;
            m.cr |= Bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr))) << shift;
            m.bracket |= Bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, bracket))) << shift;
            m.low |= Bits(_mm256_movemask_epi8(_mm256_cmpgt_epi8(bang, v))) << shift;
        }
        return m;
    }
    // Each byte's class is looked up by its two halves: a class bit is set when both halves'
    // entries have it. Letters and digits take three bits (their ranges are not one rectangle
    // of halves), the blank the top bit; a byte above 0x7F finds nothing.
    __attribute__((target("avx2,popcnt"))) static TagMasks TagMasksOf(const unsigned char* p) {
        constexpr char kDigit = 1, kUpperHalf = 2, kLowerHalf = 4;  // 0-9, A-O a-o, P-Z p-z
        constexpr char kBlank = static_cast<char>(0x80);
        const __m256i byLow = _mm256_setr_epi8(
            kDigit | kLowerHalf | kBlank, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kUpperHalf | kLowerHalf, kUpperHalf, kUpperHalf, kUpperHalf,
            kUpperHalf, kUpperHalf,
            kDigit | kLowerHalf | kBlank, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kUpperHalf | kLowerHalf, kUpperHalf, kUpperHalf, kUpperHalf,
            kUpperHalf, kUpperHalf);
        const __m256i byHigh = _mm256_setr_epi8(
            0, 0, kBlank, kDigit, kUpperHalf, kLowerHalf, kUpperHalf, kLowerHalf, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, kBlank, kDigit, kUpperHalf, kLowerHalf, kUpperHalf, kLowerHalf, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m256i lowHalf = _mm256_set1_epi8(0x0F), none = _mm256_setzero_si256();
        TagMasks t;
        for (int i = 0; i < 2; ++i) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
            const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), lowHalf);
            const __m256i classes =
                _mm256_and_si256(_mm256_shuffle_epi8(byLow, v), _mm256_shuffle_epi8(byHigh, high));
            const int shift = 32 * i;
            // Signed: the blank's top bit makes its class negative, and so no letter or digit.
            t.alnum |= Bits(_mm256_movemask_epi8(_mm256_cmpgt_epi8(classes, none))) << shift;
            t.space |= Bits(_mm256_movemask_epi8(classes)) << shift;
        }
        return t;
    }
    __attribute__((target("avx2,popcnt"))) static std::uint64_t EqualMask(const unsigned char* p, unsigned char c) {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(c));
        std::uint64_t mask = 0;
        for (int i = 0; i < 2; ++i) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
            mask |= Bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, wanted))) << (32 * i);
        }
        return mask;
    }
    __attribute__((target("avx2,popcnt"))) static std::uint64_t CommentOpenersOf(const unsigned char* p) {
        // "{" is 0x7B and ";" 0x3B: with bit 6 set both are 0x7B, and no other byte is.
        const __m256i brace = _mm256_set1_epi8('{'), bit6 = _mm256_set1_epi8(0x40);
        const __m256i percent = _mm256_set1_epi8('%');
        std::uint64_t mask = 0;
        for (int i = 0; i < 2; ++i) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
            const __m256i hit =
                _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(v, bit6), brace), _mm256_cmpeq_epi8(v, percent));
            mask |= Bits(_mm256_movemask_epi8(hit)) << (32 * i);
        }
        return mask;
    }
    __attribute__((target("avx2,popcnt"))) static int BitCount(std::uint64_t x) {
        return __builtin_popcountll(x);
    }
    static std::uint64_t Bits(int movemask) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(movemask));
    }
};

// The same with 64-byte compares into mask registers, for processors that have them: each
// mask is one compare, with no assembling of halves.
#define ANNOTRIX_WIDEST_BLOCKS 1
struct WidestBlocks {
#define ANNOTRIX_WIDEST_TARGET __attribute__((target("avx512f,avx512bw,avx2,popcnt")))
    ANNOTRIX_WIDEST_TARGET static BlockMasks MasksOf(const unsigned char* p) {
        const __m512i v = _mm512_loadu_si512(p);
        BlockMasks m;
        m.lf = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
        m.cr = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r'));
        m.bracket = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('['));
        m.low = _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8('!'));  // signed: bytes above 0x7F too
        return m;
    }
    // As WideBlocks does it: each byte's class looked up by its two halves.
    ANNOTRIX_WIDEST_TARGET static TagMasks TagMasksOf(const unsigned char* p) {
        constexpr char kDigit = 1, kUpperHalf = 2, kLowerHalf = 4;  // 0-9, A-O a-o, P-Z p-z
        constexpr char kBlank = static_cast<char>(0x80);
        const __m512i byLow = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_setr_epi8(
            kDigit | kLowerHalf | kBlank, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf, kDigit | kUpperHalf | kLowerHalf,
            kDigit | kUpperHalf | kLowerHalf, kUpperHalf | kLowerHalf, kUpperHalf, kUpperHalf, kUpperHalf,
            kUpperHalf, kUpperHalf));
        const __m512i byHigh = _mm512_maskz_broadcast_i32x4(0xFFFF, 
            _mm_setr_epi8(0, 0, kBlank, kDigit, kUpperHalf, kLowerHalf, kUpperHalf, kLowerHalf, 0, 0, 0, 0, 0, 0, 0, 0));
        const __m512i v = _mm512_loadu_si512(p);
        const __m512i high = _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(0x0F));
        const __m512i classes = _mm512_and_si512(_mm512_shuffle_epi8(byLow, v), _mm512_shuffle_epi8(byHigh, high));
        TagMasks t;
        // Signed: the blank's top bit makes its class negative, and so no letter or digit.
        t.alnum = _mm512_cmpgt_epi8_mask(classes, _mm512_setzero_si512());
        t.space = _mm512_movepi8_mask(classes);
        return t;
    }
    ANNOTRIX_WIDEST_TARGET static std::uint64_t EqualMask(const unsigned char* p, unsigned char c) {
        return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), _mm512_set1_epi8(static_cast<char>(c)));
    }
    ANNOTRIX_WIDEST_TARGET static std::uint64_t CommentOpenersOf(const unsigned char* p) {
        // "{" is 0x7B and ";" 0x3B: with bit 6 set both are 0x7B, and no other byte is.
        const __m512i v = _mm512_loadu_si512(p);
        return _mm512_cmpeq_epi8_mask(_mm512_or_si512(v, _mm512_set1_epi8(0x40)), _mm512_set1_epi8('{')) |
               _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('%'));
    }
    ANNOTRIX_WIDEST_TARGET static int BitCount(std::uint64_t x) { return __builtin_popcountll(x); }
#undef ANNOTRIX_WIDEST_TARGET
};
#endif

}  // namespace pgn::block_masks
