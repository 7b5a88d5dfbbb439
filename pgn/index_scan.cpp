#include "pgn/index_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/read_ahead.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pgn {

namespace {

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
#endif

// The lines starting in a block that are tag lines, as far as the block's masks show: those
// that open as most do, with "[", a name of letters and digits, then a blank. Only bytes under
// `valid` count. A tag line that opens otherwise (a name with "_" or ":", no blank after it),
// or whose name runs on past the block, is left out; the caller then reads it byte by byte.
template <class Blocks>
inline std::uint64_t TagLineStarts(const unsigned char* block, std::uint64_t starts, const BlockMasks& m,
                                   std::uint64_t valid) {
    const std::uint64_t opening = starts & m.bracket;
    if (opening == 0) return 0;
    const TagMasks t = Blocks::TagMasksOf(block);
    const std::uint64_t alnum = t.alnum & valid;
    const std::uint64_t names = (opening << 1) & alnum;  // names that begin with a letter or digit
    std::uint64_t tags = names >> 1;
    // Adding a name's first bit to the run of letters and digits it opens carries through the
    // run to the byte after it; a run that carries out of the block is the last line's.
    const std::uint64_t carried = alnum + names;
    if (carried < alnum) tags &= ~(std::uint64_t{1} << (63 - __builtin_clzll(tags)));
    // A name followed by anything but a blank: its line is the nearest opening before it.
    for (std::uint64_t bad = carried & ~alnum & ~(t.space & valid); bad != 0; bad &= bad - 1) {
        const std::uint64_t below = tags & ((bad & -bad) - 1);
        if (below != 0) tags &= ~(std::uint64_t{1} << (63 - __builtin_clzll(below)));
    }
    return tags;
}

// Where the brace comments of a movetext stand between the bytes the scanner has looked at.
struct CommentCarry {
    bool inBrace = false;  // a "{" is open
    bool hidden = false;   // outside a comment, the rest of the line is a ";" comment or an escape line
};

// Follows the comments of a movetext through the bytes of a block from bit `from` on (only
// bytes under `valid`), as CommentOpenAfter does for whole lines; `carry` holds the state at
// bit `from` and, on return, after the block. Returns the line starts that lie inside a brace
// comment: their lines are comment text, whatever they hold.
template <class Blocks>
inline std::uint64_t WalkComments(const unsigned char* block, std::uint64_t starts, std::uint64_t ends,
                                  std::uint64_t valid, int from, CommentCarry& carry) {
    const std::uint64_t range = valid & ~((std::uint64_t{1} << from) - 1);
    const std::uint64_t open = Blocks::EqualMask(block, '{'), close = Blocks::EqualMask(block, '}');
    const std::uint64_t semi = Blocks::EqualMask(block, ';'), percent = Blocks::EqualMask(block, '%');
    std::uint64_t inside = 0;
    for (std::uint64_t events = (open | close | semi | percent | starts | ends) & range; events != 0;
         events &= events - 1) {
        const std::uint64_t bit = events & -events;
        if (starts & bit) {
            carry.hidden = false;
            if (carry.inBrace) inside |= bit;
            else if (percent & bit) carry.hidden = true;  // an escape line
        }
        if (ends & bit) {
            carry.hidden = false;
        } else if (carry.inBrace) {
            if (close & bit) carry.inBrace = false;
        } else if (!carry.hidden) {
            if (open & bit) carry.inBrace = true;
            else if (semi & bit) carry.hidden = true;
        }
    }
    return inside;
}

// The lines the splitter must see, among those starting in a block; `tags` are known tag lines.
inline std::uint64_t Interesting(GameSplitter::Interest interest, std::uint64_t starts, std::uint64_t tags,
                                 const BlockMasks& m) {
    if (interest == GameSplitter::Interest::BlankOrTag) return starts & (m.low | m.bracket);
    if (interest == GameSplitter::Interest::AllButTag) return starts & ~tags;
    return starts;
}

template <class Blocks>
inline IndexScanResult ScanWith(const platform::ByteFile& file, std::size_t bufferSize,
                                GameSplitter& splitter, const IndexScanCalls& calls) {
    IndexScanResult result;
    // Pieces too small to be worth a hand-over between threads (as some tests ask for) are
    // read in place.
    constexpr std::size_t kLeastPieceReadAhead = 4096;
    platform::ReadAhead window;
    window.Start(file, std::max<std::size_t>(bufferSize, 2), bufferSize >= kLeastPieceReadAhead);
    const std::int64_t fileEnd = window.FileEnd();
    std::size_t pos = 0;           // next byte of the window to scan
    bool lineStartsAtPos = true;   // the byte before pos ended a line (or pos is the file start)
    bool crBeforePos = false;      // the byte before pos is a CR
    bool readMore = false;         // a line's opening bytes run past the buffered ones
    bool endingFound = false;
    CommentCarry comment;          // in a movetext: its comments up to pos

    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    auto feed = [&](LineKind kind, std::int64_t firstByte) {
        std::string error;
        if (splitter.Feed(kind, firstByte) && !calls.gameDone(splitter.Completed(), error)) {
            result.error = std::move(error);
            return false;
        }
        return true;
    };

    for (;;) {
        // The window's bytes; the window holds at least kBlock readable bytes past its end.
        const unsigned char* const buffer = window.Data();
        const std::size_t filled = window.Size();
        const std::int64_t bufferStart = window.Start();
        const bool atEof = window.AtEnd();
        std::size_t left = filled - pos;
        if (!atEof && (readMore || left <= kBlock)) {
            // Keep the bytes not yet scanned and read more behind them: when a line's opening
            // runs past them, as many again, so a long opening is read in a few steps.
            if (!window.Advance(pos, readMore ? left : 1)) return fail(window.Error());
            pos = 0;
            readMore = false;
            if (calls.bytesRead && !calls.bytesRead(window.Start() + static_cast<std::int64_t>(window.Size()))) {
                result.ok = true;
                result.stopped = true;
                return result;
            }
            continue;
        }
        // The common stretch: whole blocks, with the byte after each in the buffer, in a
        // header or a movetext, where no line of the block can change the game. Their lines
        // are only counted.
        if (endingFound && splitter.Wants() != GameSplitter::Interest::Every) {
            const bool inMovetext = splitter.Wants() == GameSplitter::Interest::BlankOrTag;
            if (!inMovetext) comment = {};
            std::int64_t counted = 0;
            const std::size_t from = pos;
            while (pos + kBlock < filled) {
                const unsigned char* block = buffer + pos;
                const BlockMasks m = Blocks::MasksOf(block);
                const std::uint64_t lfNext = (m.lf >> 1) | (block[kBlock] == '\n' ? std::uint64_t{1} << 63 : 0);
                const std::uint64_t ends = m.lf | (m.cr & ~lfNext);
                const std::uint64_t starts = (ends << 1) | (lineStartsAtPos ? 1 : 0);
                if (inMovetext) {
                    // Inside a comment only its "}" matters; outside one, a line that may end
                    // the game or a byte that may open or hide a comment is looked at.
                    if (comment.inBrace) {
                        if (Blocks::EqualMask(block, '}') != 0) break;
                    } else if (comment.hidden || (starts & (m.low | m.bracket)) != 0 ||
                               Blocks::CommentOpenersOf(block) != 0) {
                        break;
                    }
                } else if (const std::uint64_t rest = starts & ~TagLineStarts<Blocks>(block, starts, m, ~0ULL)) {
                    // Only the last line, cut off by the block's end, may be read from its bytes.
                    const int last = 63 - __builtin_clzll(starts);
                    if (rest != std::uint64_t{1} << last || block[last] != '[' ||
                        !OpensTagLine(reinterpret_cast<const char*>(block + last),
                                      reinterpret_cast<const char*>(buffer + filled))) {
                        break;
                    }
                }
                counted += Blocks::BitCount(starts);
                lineStartsAtPos = ends >> 63;
                pos += kBlock;
            }
            if (pos != from) crBeforePos = buffer[pos - 1] == '\r';
            splitter.Skip(counted);
            if (pos != from && pos + kBlock >= filled && !atEof) continue;  // read on first
            left = filled - pos;
        }
        if (left == 0) break;  // the whole file is scanned

        // Unless the file ends here, the byte after the block must be in the buffer: it tells
        // whether a CR at the block's end is the first half of a CR LF.
        const std::size_t n = atEof ? std::min(kBlock, left) : std::min(kBlock, left - 1);
        const unsigned char* block = buffer + pos;
        const BlockMasks m = Blocks::MasksOf(block);
        const std::uint64_t valid = n == kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        const std::uint64_t lf = m.lf & valid;
        const bool lfAfter = pos + n < filled && block[n] == '\n';
        const std::uint64_t lfNext = (lf >> 1) | (lfAfter ? std::uint64_t{1} << (n - 1) : 0);
        const std::uint64_t ends = lf | (m.cr & valid & ~lfNext);
        if (!endingFound && ends != 0) {
            const int k = __builtin_ctzll(ends);
            const bool crFirst = k > 0 ? block[k - 1] == '\r' : crBeforePos;
            result.firstLineEnd = block[k] == '\r' ? kLineEndingCr : crFirst ? kLineEndingCrLf : kLineEndingLf;
            endingFound = true;
        }
        std::uint64_t starts = ((ends << 1) | (lineStartsAtPos ? 1 : 0)) & valid;
        // In the block that ends the file every line is looked at, as its last line may end
        // in an end-of-file mark that makes it blank.
        const bool lastBlock = atEof && n == left;
        const std::uint64_t tags = TagLineStarts<Blocks>(block, starts, m, valid);
        // In a movetext, the lines that begin inside a brace comment are comment text: the
        // splitter only counts them. The walk holds while the splitter stays in the movetext.
        const std::uint64_t blockStarts = starts;
        std::uint64_t inComment = 0;
        bool walked = false;
        CommentCarry walkEnd;
        auto walkFrom = [&](int from, CommentCarry carry) {
            inComment = WalkComments<Blocks>(block, blockStarts, ends, valid, from, carry);
            // The empty last line of the file, or one that holds only its end-of-file mark,
            // ends the game even in a comment, as the end of the file does.
            if (lastBlock && inComment != 0) {
                const int top = 63 - __builtin_clzll(blockStarts);
                if (((inComment >> top) & 1) && (ends >> top) == 0 && block[top] == 26 &&
                    static_cast<std::size_t>(top) + 1 == n) {
                    inComment &= ~(std::uint64_t{1} << top);
                }
            }
            walkEnd = carry;
            walked = true;
        };
        if (splitter.InMovetext()) walkFrom(0, comment);
        while (starts != 0) {
            std::uint64_t wanted = lastBlock ? starts : Interesting(splitter.Wants(), starts, tags, m);
            if (walked) wanted &= ~inComment;
            if (wanted == 0) {
                splitter.Skip(Blocks::BitCount(starts));
                break;
            }
            const int i = __builtin_ctzll(wanted);
            const std::uint64_t before = starts & ((std::uint64_t{1} << i) - 1);
            if (before != 0) splitter.Skip(Blocks::BitCount(before));
            const char* line = reinterpret_cast<const char*>(block + i);
            const char* buffered = reinterpret_cast<const char*>(buffer + filled);
            const unsigned char first = block[i];
            // A tag line in a header changes nothing: it is only counted.
            if (first == '[' && splitter.Wants() == GameSplitter::Interest::AllButTag &&
                OpensTagLine(line, buffered)) {
                splitter.Skip(1);
                starts &= ~((std::uint64_t{2} << i) - 1);
                continue;
            }
            // Most other lines are told by their first byte: an empty line, or one that opens
            // with a byte no blank, tag, escape or byte-order mark opens with.
            const std::optional<LineKind> kind =
                (tags >> i) & 1                  ? LineKind::Tag
                : first == '\n' || first == '\r' ? LineKind::Blank
                : (first > ' ' && first < 0x80 && first != '[' && first != '%' && first != 26)
                    ? LineKind::Other
                    : KindOfLineAt(line, buffered, atEof);
            if (!kind) {
                // Read on, and start again at this line (which begins outside any comment).
                pos += static_cast<std::size_t>(i);
                lineStartsAtPos = true;
                crBeforePos = i > 0 ? block[i - 1] == '\r' : crBeforePos;
                readMore = true;
                comment = {};
                break;
            }
            const bool wasInMovetext = splitter.InMovetext();
            if (!feed(*kind, bufferStart + static_cast<std::int64_t>(pos) + i + 1)) return fail(result.error);
            if (!splitter.InMovetext()) walked = false;
            else if (!wasInMovetext) walkFrom(i, CommentCarry{});  // the movetext begins with this line
            starts &= ~((std::uint64_t{2} << i) - 1);
        }
        if (readMore) continue;
        comment = walked && splitter.InMovetext() ? walkEnd : CommentCarry{};
        lineStartsAtPos = (ends >> (n - 1)) & 1;
        crBeforePos = block[n - 1] == '\r';
        pos += n;
    }
    // A file that ends with a line end has an empty last line after it.
    if (lineStartsAtPos && !feed(LineKind::Blank, fileEnd + 1)) return fail(result.error);
    result.ok = true;
    return result;
}

#if defined(ANNOTRIX_WIDE_BLOCKS)
// Every call in it is inlined, so the wide instructions reach the whole loop.
__attribute__((target("avx2,popcnt"), flatten)) IndexScanResult ScanWide(
    const platform::ByteFile& file, std::size_t bufferSize, GameSplitter& splitter,
    const IndexScanCalls& calls) {
    return ScanWith<WideBlocks>(file, bufferSize, splitter, calls);
}
#endif

}  // namespace

IndexScanResult ScanFileIntoGames(const platform::ByteFile& file, std::size_t bufferSize,
                                  GameSplitter& splitter, const IndexScanCalls& calls, bool widest) {
#if defined(ANNOTRIX_WIDE_BLOCKS)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    if (widest && wide) return ScanWide(file, bufferSize, splitter, calls);
#else
    (void)widest;
#endif
    return ScanWith<PortableBlocks>(file, bufferSize, splitter, calls);
}

}  // namespace pgn
