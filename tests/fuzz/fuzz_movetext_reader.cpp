// The movetext token reader: any text as a game's movetext. Every token and comment it hands
// over must be where it says, in order, and a visitor that stops the reading stops it.
#include <cstdint>

#include "fuzz_support.h"
#include "pgn/movetext_reader.h"

namespace {

class CheckingVisitor : public pgn::MovetextVisitor {
public:
    CheckingVisitor(std::string_view text, std::size_t stopAfter) : text_(text), stopAfter_(stopAfter) {}

    bool OnToken(std::string_view token, std::size_t start) override {
        FUZZ_CHECK(!token.empty());
        FUZZ_CHECK(start >= 1 && start - 1 + token.size() <= text_.size());
        FUZZ_CHECK(text_.substr(start - 1, token.size()) == token);
        FUZZ_CHECK(token.data() == text_.data() + (start - 1));
        for (char c : token) FUZZ_CHECK(pgn::IsTokenCharacter(c));
        // A token runs up to a separator or the end. (It may start right after the digits
        // of a NAG, which are token characters but no token.)
        std::size_t after = start - 1 + token.size();
        FUZZ_CHECK(after == text_.size() || !pgn::IsTokenCharacter(text_[after]));
        FUZZ_CHECK(start > last_);
        last_ = after;
        ++tokens_;
        return tokens_ != stopAfter_;
    }
    void OnCommentOpen(std::size_t bracePos) override {
        FUZZ_CHECK(bracePos >= 1 && bracePos <= text_.size());
        FUZZ_CHECK(text_[bracePos - 1] == '{');
        FUZZ_CHECK(bracePos > last_);
        FUZZ_CHECK(!open_);
        open_ = true;
        openAt_ = bracePos;
        last_ = bracePos;
    }
    void OnCommentClose(std::size_t bracePos, std::size_t closePos) override {
        FUZZ_CHECK(open_ && bracePos == openAt_);
        FUZZ_CHECK(closePos > bracePos && closePos <= text_.size());
        FUZZ_CHECK(text_[closePos - 1] == '}');
        // Comments do not nest: the first "}" ends one.
        FUZZ_CHECK(text_.substr(bracePos, closePos - bracePos - 1).find('}') == std::string_view::npos);
        open_ = false;
        last_ = closePos;
    }

    std::size_t Tokens() const { return tokens_; }

private:
    std::string_view text_;
    std::size_t stopAfter_;
    std::size_t tokens_ = 0;
    std::size_t last_ = 0;  // 1-based position of the last character handed over
    bool open_ = false;
    std::size_t openAt_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    CheckingVisitor all(text, 0);
    FUZZ_CHECK(pgn::ReadMovetext(text, all));

    // Stopping at a token in the middle ends the reading there.
    if (all.Tokens() > 0) {
        std::size_t stopAt = 1 + size % all.Tokens();
        CheckingVisitor some(text, stopAt);
        FUZZ_CHECK(!pgn::ReadMovetext(text, some));
        FUZZ_CHECK(some.Tokens() == stopAt);
    }
    return 0;
}
