#include "pgn/line_reader.h"

#include <algorithm>
#include <cstring>

namespace pgn {

std::string_view LineEndBytes(PgnLineEnding ending) {
    switch (ending) {
        case kLineEndingCrLf: return "\r\n";
        case kLineEndingCr: return "\r";
        case kLineEndingLf: return "\n";
        case kLineEndingNone: break;
    }
    return "";
}

std::string_view LineEndText(PgnLineEnding ending) {
    return ending == kLineEndingNone ? "\r\n" : LineEndBytes(ending);
}

PgnLineReader::PgnLineReader(const platform::ByteFile& file, std::int64_t firstByte,
                             std::size_t bufferSize)
    : file_(file),
      buffer_(std::max<std::size_t>(bufferSize, 2)),
      bufferStart_(std::max<std::int64_t>(firstByte, 1) - 1),
      fileEnd_(file.Size()) {
    // A start beyond the end reads as an empty last line.
    if (bufferStart_ > fileEnd_) bufferStart_ = fileEnd_;
}

// Looks for the next line end from scan_ in the buffered bytes. On success `found` is its
// offset and `length` its size. Without success, searched_ records how far the bytes are
// known to be clean, so a long line that needs several refills is not scanned again from
// its start.
bool PgnLineReader::FindLineEnd(std::size_t& found, std::size_t& length, PgnLineEnding& ending) {
    const char* base = buffer_.data();
    for (std::size_t at = scan_ + searched_; at < filled_; ++at) {
        if (base[at] == '\n') {
            found = at, length = 1, ending = kLineEndingLf;
            return true;
        }
        if (base[at] != '\r') continue;
        if (at + 1 < filled_) {
            found = at;
            if (base[at + 1] == '\n') length = 2, ending = kLineEndingCrLf;
            else length = 1, ending = kLineEndingCr;
            return true;
        }
        if (bufferStart_ + static_cast<std::int64_t>(filled_) >= fileEnd_) {
            found = at, length = 1, ending = kLineEndingCr;  // a CR as the file's last byte
            return true;
        }
        // A CR as the last buffered byte: an LF may come with the next fill.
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
        line = PgnLine{std::string_view(), fileEnd_ + 1, true, kLineEndingNone};
        return true;
    }
    for (;;) {
        std::size_t found = 0, length = 0;
        PgnLineEnding ending = kLineEndingNone;
        if (FindLineEnd(found, length, ending)) {
            line.text = std::string_view(buffer_.data() + scan_, found - scan_);
            line.firstByte = NextByte();
            line.last = false;
            line.ending = ending;
            scan_ = found + length;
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
            line.ending = kLineEndingNone;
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
