#pragma once
// Reads the lines of the PGN file one at a time, honouring the file's own line-end
// convention, and tells the byte position of every line it returns.
//
// Lines may be of any length: the buffer grows to hold the longest line met, so memory stays
// bounded by that line (plus the buffer). A reading starts at a given byte and ends with a
// last line (`last` set): the text after the final line end, which is empty when the file
// ends with a line end, and from which a trailing DOS end-of-file mark (character 26) is
// dropped. An empty file yields one empty last line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_file.h"

namespace pgn {

// The line-end convention of a PGN file, also used by the writer for the revised game.
enum PgnLineEnding : int {
    kLineEndingNone = 0,  // none detected yet: reads and writes as CR LF
    kLineEndingCrLf = 1,
    kLineEndingCr = 2,
    kLineEndingLf = 3,
};

// How many leading bytes of a file decide its line-end convention.
constexpr int kLineEndingProbeBytes = 512;

// The convention shown by the first bytes of a file: CR LF if the pair occurs, else CR if a
// CR occurs, else LF if an LF occurs, else `previous` (the style of the file opened before).
PgnLineEnding DetectLineEnding(std::string_view firstBytes, PgnLineEnding previous);

// The bytes that end a line under a convention ("\r\n" for none and CR LF).
std::string_view LineEndText(PgnLineEnding ending);

// A line is blank when it is empty or holds only spaces (a tab makes it non-blank).
inline bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (c != ' ') return false;
    }
    return true;
}

struct PgnLine {
    std::string_view text;   // without its line end; valid until the next read
    std::int64_t firstByte;  // 1-based file position of the line's first character
    bool last;               // this was the last line of the file
};

class PgnLineReader {
public:
    static constexpr std::size_t kDefaultBufferSize = 1 << 20;

    // Starts a reading of `file` at 1-based byte `firstByte`. The file is read up to the
    // size it has now; `bufferSize` is the initial buffer (tests make it tiny).
    PgnLineReader(const platform::ByteFile& file, PgnLineEnding ending, std::int64_t firstByte = 1,
                  std::size_t bufferSize = kDefaultBufferSize);

    // Reads the next line. Returns false on a read error or when the file turned out shorter
    // than it was when the reading began (message in Error()). After the last line, further
    // calls return an empty last line again.
    bool ReadPgnLine(PgnLine& line);

    // 1-based position of the first byte not yet returned as part of a line.
    std::int64_t NextByte() const { return bufferStart_ + static_cast<std::int64_t>(scan_) + 1; }
    // Bytes read from the file so far by this reading.
    std::int64_t BytesRead() const { return bufferStart_ + static_cast<std::int64_t>(filled_); }
    std::int64_t EndByte() const { return fileEnd_; }
    const std::string& Error() const { return error_; }

private:
    bool FindLineEnd(std::size_t& found);
    bool Refill();

    const platform::ByteFile& file_;
    std::string lineEnd_;
    std::vector<char> buffer_;
    std::int64_t bufferStart_;   // 0-based file offset of buffer_[0]
    std::int64_t fileEnd_;       // file size when the reading began
    std::size_t filled_ = 0;     // valid bytes in buffer_
    std::size_t scan_ = 0;       // first byte of buffer_ not yet returned
    std::size_t searched_ = 0;   // bytes from scan_ on already known to hold no line end
    bool done_ = false;
    std::string error_;
};

}  // namespace pgn
