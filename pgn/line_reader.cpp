#include "pgn/line_reader.h"

#include <algorithm>
#include <cstring>

namespace pgn {

PgnLineEnding DetectLineEnding(std::string_view firstBytes, PgnLineEnding previous) {
    if (firstBytes.find("\r\n") != std::string_view::npos) return kLineEndingCrLf;
    if (firstBytes.find('\r') != std::string_view::npos) return kLineEndingCr;
    if (firstBytes.find('\n') != std::string_view::npos) return kLineEndingLf;
    return previous;
}

std::string_view LineEndText(PgnLineEnding ending) {
    switch (ending) {
        case kLineEndingCr: return "\r";
        case kLineEndingLf: return "\n";
        default: return "\r\n";
    }
}

PgnLineReader::PgnLineReader(const platform::ByteFile& file, PgnLineEnding ending,
                             std::int64_t firstByte, std::size_t bufferSize)
    : file_(file),
      lineEnd_(LineEndText(ending)),
      lineEndFirst_(lineEnd_[0]),
      lineEndSecond_(lineEnd_.size() > 1 ? lineEnd_[1] : '\0'),
      lineEndLength_(lineEnd_.size()),
      buffer_(std::max<std::size_t>(bufferSize, 2)),
      bufferStart_(std::max<std::int64_t>(firstByte, 1) - 1),
      fileEnd_(file.Size()) {
    // A start beyond the end reads as an empty last line.
    if (bufferStart_ > fileEnd_) bufferStart_ = fileEnd_;
}

// Looks for the line end from scan_ in the buffered bytes. On success `found` is its offset.
// Without success, searched_ records how far the bytes are known to be clean, so a long line
// that needs several refills is not scanned again from its start.
bool PgnLineReader::FindLineEnd(std::size_t& found) {
    const char* base = buffer_.data();
    std::size_t from = scan_ + searched_;
    const char first = lineEndFirst_;
    while (from < filled_) {
        const void* hit = std::memchr(base + from, first, filled_ - from);
        if (hit == nullptr) break;
        std::size_t at = static_cast<const char*>(hit) - base;
        if (lineEndLength_ == 1) {
            found = at;
            return true;
        }
        if (at + 1 < filled_) {
            if (base[at + 1] == lineEnd_[1]) {
                found = at;
                return true;
            }
            from = at + 1;
            continue;
        }
        // A CR as the last buffered byte: its LF may come with the next fill.
        searched_ = at - scan_;
        return false;
    }
    searched_ = filled_ - scan_;
    return false;
}

// Moves the unfinished line to the front of the buffer (growing it when the line fills it
// all) and reads more of the file behind it.
bool PgnLineReader::Refill() {
    std::size_t keep = filled_ - scan_;
    if (scan_ > 0) {
        if (keep > 0) std::memmove(buffer_.data(), buffer_.data() + scan_, keep);
        bufferStart_ += static_cast<std::int64_t>(scan_);
        scan_ = 0;
        filled_ = keep;
    }
    if (filled_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    std::int64_t left = fileEnd_ - (bufferStart_ + static_cast<std::int64_t>(filled_));
    std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer_.size() - filled_)));
    std::int64_t got = file_.ReadAt(bufferStart_ + static_cast<std::int64_t>(filled_),
                                    buffer_.data() + filled_, want);
    if (got < 0) {
        error_ = file_.LastError();
        stopped_ = true;
        return false;
    }
    if (static_cast<std::size_t>(got) < want) {
        error_ = file_.Path() + ": the file has become shorter while it was being read";
        stopped_ = true;
        return false;
    }
    filled_ += want;
    return true;
}

bool PgnLineReader::ReadPgnLineSlow(PgnLine& line) {
    maskPos_ = kNoMask;  // the slow path may move the buffered bytes
    if (!error_.empty()) return false;
    if (done_) {
        line = PgnLine{std::string_view(), fileEnd_ + 1, true};
        return true;
    }
    for (;;) {
        std::size_t found = 0;
        if (FindLineEnd(found)) {
            line.text = std::string_view(buffer_.data() + scan_, found - scan_);
            line.firstByte = NextByte();
            line.last = false;
            scan_ = found + lineEndLength_;
            searched_ = 0;
            return true;
        }
        if (bufferStart_ + static_cast<std::int64_t>(filled_) >= fileEnd_) {
            // The rest of the file is buffered and holds no line end: the last line.
            std::size_t end = filled_;
            if (end > scan_ && buffer_[end - 1] == 26) --end;
            line.text = std::string_view(buffer_.data() + scan_, end - scan_);
            line.firstByte = NextByte();
            line.last = true;
            scan_ = filled_;
            searched_ = 0;
            done_ = true;
            stopped_ = true;
            return true;
        }
        if (!Refill()) return false;
    }
}

}  // namespace pgn
