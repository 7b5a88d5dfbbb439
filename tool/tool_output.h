#pragma once
// Output of the subcommands that print games: text for stdout, written in pieces of about
// 64 KiB.
#include <cstdio>
#include <string>

class Output {
public:
    ~Output() { Flush(); }
    std::string& Text() { return text_; }
    bool MaybeFlush() { return text_.size() < (1 << 16) || Flush(); }
    bool Flush() {
        bool ok = std::fwrite(text_.data(), 1, text_.size(), stdout) == text_.size();
        text_.clear();
        return ok;
    }

private:
    std::string text_;
};
