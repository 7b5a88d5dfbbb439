#pragma once
// Reads the lines of the PGN file one at a time and tells the byte position of every line it
// returns.
//
// Every line end counts as it comes, whatever the rest of the file uses: CR LF, a lone LF and
// a lone CR each end a line, so files joined from parts with different line ends read as
// their parts do. Lines may be of any length: the buffer grows to hold the longest line met,
// so memory stays bounded by that line (plus the buffer). A reading starts at a given byte
// and ends with a last line (`last` set): the text after the final line end, which is empty
// when the file ends with a line end, and from which a trailing DOS end-of-file mark
// (character 26) is dropped. An empty file yields one empty last line.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_file.h"

namespace pgn {

// A kind of line end. The file's own kind (that of its first line end) decides how a
// revision and the exports write their lines; reading accepts every kind everywhere.
enum PgnLineEnding : int {
    kLineEndingNone = 0,  // none detected yet: writes as CR LF
    kLineEndingCrLf = 1,
    kLineEndingCr = 2,
    kLineEndingLf = 3,
};

// The bytes that end a line under a convention ("\r\n" for none and CR LF).
std::string_view LineEndText(PgnLineEnding ending);
// The bytes a line end of this kind is: "" for none (the file's last line without one).
std::string_view LineEndBytes(PgnLineEnding ending);

// A line is blank when it holds nothing but spaces, tabs and carriage returns.
inline bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

struct PgnLine {
    std::string_view text;   // without its line end; valid until the next read
    std::int64_t firstByte;  // 1-based file position of the line's first character
    bool last;               // this was the last line of the file
    PgnLineEnding ending;    // the line end that closed it (none for the last line)
};

class PgnLineReader {
public:
    static constexpr std::size_t kDefaultBufferSize = 1 << 20;

    // Starts a reading of `file` at 1-based byte `firstByte`. The file is read up to the
    // size it has now; `bufferSize` is the initial buffer (tests make it tiny).
    explicit PgnLineReader(const platform::ByteFile& file, std::int64_t firstByte = 1,
                           std::size_t bufferSize = kDefaultBufferSize);

    // Reads the next line. Returns false on a read error or when the file turned out shorter
    // than it was when the reading began (message in Error()). After the last line, further
    // calls return an empty last line again.
    bool ReadPgnLine(PgnLine& line) {
        // Fast path: the next line end lies in the bytes already buffered. The buffer is
        // scanned 64 bytes at a time into a bit mask of CR and LF bytes, which is much
        // cheaper per line than a search call for the short lines of a PGN file.
        if (!stopped_) {
            const char* base = buffer_.data();
            if (maskPos_ == kNoMask && scan_ + kMaskBlock <= filled_) {
                maskPos_ = scan_;
                mask_ = MaskOf(base + maskPos_);
            }
            while (maskPos_ != kNoMask) {
                while (mask_ != 0) {
                    std::size_t found = maskPos_ + static_cast<std::size_t>(__builtin_ctzll(mask_));
                    if (found < scan_) {  // the LF of a CR LF already taken
                        mask_ &= mask_ - 1;
                        continue;
                    }
                    std::size_t length = 1;
                    PgnLineEnding ending = kLineEndingLf;
                    if (base[found] == '\r') {
                        // Whether an LF follows is known only once the next byte is read.
                        if (found + 1 >= filled_) return ReadPgnLineSlow(line);
                        if (base[found + 1] == '\n') length = 2, ending = kLineEndingCrLf;
                        else ending = kLineEndingCr;
                    }
                    mask_ &= mask_ - 1;
                    line.text = std::string_view(base + scan_, found - scan_);
                    line.firstByte = NextByte();
                    line.last = false;
                    line.ending = ending;
                    scan_ = found + length;
                    searched_ = 0;
                    return true;
                }
                if (maskPos_ + 2 * kMaskBlock > filled_) {
                    maskPos_ = kNoMask;
                    break;
                }
                maskPos_ += kMaskBlock;
                mask_ = MaskOf(base + maskPos_);
            }
        }
        return ReadPgnLineSlow(line);
    }

    // 1-based position of the first byte not yet returned as part of a line.
    std::int64_t NextByte() const { return bufferStart_ + static_cast<std::int64_t>(scan_) + 1; }
    // Bytes read from the file so far by this reading.
    std::int64_t BytesRead() const { return bufferStart_ + static_cast<std::int64_t>(filled_); }
    std::int64_t EndByte() const { return fileEnd_; }
    const std::string& Error() const { return error_; }

private:
    static constexpr std::size_t kMaskBlock = 64;
    static constexpr std::size_t kNoMask = static_cast<std::size_t>(-1);
    // Bit i set when p[i] is a CR or an LF, for the 64 bytes at p.
    static std::uint64_t MaskOf(const char* p);
    bool ReadPgnLineSlow(PgnLine& line);
    bool FindLineEnd(std::size_t& found, std::size_t& length, PgnLineEnding& ending);
    bool Refill();

    const platform::ByteFile& file_;
    std::vector<char> buffer_;
    std::int64_t bufferStart_;   // 0-based file offset of buffer_[0]
    std::int64_t fileEnd_;       // file size when the reading began
    std::size_t filled_ = 0;     // valid bytes in buffer_
    std::size_t scan_ = 0;       // first byte of buffer_ not yet returned
    std::size_t searched_ = 0;   // bytes from scan_ on already known to hold no line end
    bool done_ = false;
    bool stopped_ = false;       // done_ or a failure: the fast path must not run
    std::size_t maskPos_ = kNoMask;  // buffer offset of the block mask_ describes
    std::uint64_t mask_ = 0;         // line-end bytes of that block not yet consumed
    std::string error_;
};

inline std::uint64_t PgnLineReader::MaskOf(const char* p) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
        auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
        mask |= static_cast<std::uint64_t>(bits) << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kMaskBlock; ++i) {
        if (p[i] == '\n' || p[i] == '\r') mask |= std::uint64_t{1} << i;
    }
    return mask;
#endif
}

}  // namespace pgn
