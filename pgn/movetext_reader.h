#pragma once
// The token reader of SAN movetext. It walks the text once and hands the main line's tokens
// and brace comments to a visitor, so that loading a game, publishing it and testing it
// against selection criteria all read movetext the same way.
//
// What the reader removes before the visitor sees anything:
// - variations in parentheses, nested to any depth, with everything inside them (their
//   comments included, so a ")" inside such a comment does not end the variation);
// - ";" comments, which run to the end of their line;
// - escape lines, which start with "%" in the first column;
// - NAGs ("$" and the digits after it).
// Brace comments do not nest: the first "}" ends one. A comment left open runs to the end of
// the text.
#include <cstddef>
#include <string_view>

namespace pgn {

// The characters that make up tokens; every other character separates them.
inline constexpr std::string_view kTokenCharacters = "KQRBNabcdefghO-x=1234567890";

inline bool IsTokenCharacter(char ch) { return kTokenCharacters.find(ch) != std::string_view::npos; }

class MovetextVisitor {
public:
    virtual ~MovetextVisitor() = default;
    // A token of the main line starting at 1-based position `start`. A token is handed over
    // when a separator follows it, or at the end of the text. Returning false ends the reading.
    virtual bool OnToken(std::string_view token, std::size_t start) = 0;
    // The "{" of a main-line comment at 1-based position `bracePos`. A token written straight
    // before the brace (e4{x}) has been handed over first.
    virtual void OnCommentOpen(std::size_t bracePos) { (void)bracePos; }
    // The "}" closing the comment opened at `bracePos`; not called for a comment left open.
    virtual void OnCommentClose(std::size_t bracePos, std::size_t closePos) {
        (void)bracePos;
        (void)closePos;
    }
};

// Reads the whole text. Returns true when it reached the end of the text, false when the
// visitor ended the reading.
bool ReadMovetext(std::string_view text, MovetextVisitor& visitor);

}  // namespace pgn
