#pragma once
// Output of the subcommands that print games.
#include <cstddef>
#include <cstdio>
#include <string>

// The output, written in pieces of about 64 KiB. Its buffer keeps its size from piece to
// piece, so the positions are written without allocating.
class Output {
public:
    Output() { text_.reserve(kPiece + 4096); }
    ~Output() { Flush(); }
    std::string& Text() { return text_; }
    bool MaybeFlush() { return text_.size() < kPiece || Flush(); }
    bool Flush() {
        bool ok = std::fwrite(text_.data(), 1, text_.size(), stdout) == text_.size();
        text_.clear();
        return ok;
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;
    std::string text_;
};
