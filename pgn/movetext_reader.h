#pragma once
// The token reader of SAN movetext. It walks the text once and hands tokens, brace comments
// and annotations to a visitor, so that loading a game, publishing it, testing it against
// selection criteria and building its tree of variations all read movetext the same way.
//
// What the reader removes before a visitor of the main line sees anything:
// - variations in parentheses, nested to any depth, with everything inside them (their
//   comments included, so a ")" inside such a comment does not end the variation);
// - ";" comments, which run to the end of their line;
// - escape lines, which start with "%" in the first column;
// - NAGs ("$" and the digits after it).
// A visitor that asks for variations sees their tokens, comments and NAGs as well, between
// OnVariationOpen and OnVariationClose. A ")" with no variation open is a separator.
// Brace comments do not nest: the first "}" ends one. A comment or a variation left open runs
// to the end of the text.
#include <cstddef>
#include <string_view>

namespace pgn {

// The characters that make up tokens; every other character separates them.
// "Z" is there for the null move "Z0".
inline constexpr std::string_view kTokenCharacters = "KQRBNabcdefghO-x=1234567890Z";

inline bool IsTokenCharacter(char ch) { return kTokenCharacters.find(ch) != std::string_view::npos; }

class MovetextVisitor {
public:
    virtual ~MovetextVisitor() = default;
    // A token starting at 1-based position `start`. A token is handed over when a separator
    // follows it, or at the end of the text. Returning false ends the reading.
    virtual bool OnToken(std::string_view token, std::size_t start) = 0;
    // The "{" of a comment at 1-based position `bracePos`. A token written straight before
    // the brace (e4{x}) has been handed over first.
    virtual void OnCommentOpen(std::size_t bracePos) { (void)bracePos; }
    // The "}" closing the comment opened at `bracePos`; not called for a comment left open.
    virtual void OnCommentClose(std::size_t bracePos, std::size_t closePos) {
        (void)bracePos;
        (void)closePos;
    }
    // An annotation at 1-based position `start`: "$" and its number, or one of the move
    // marks "!", "?", "!!", "??", "!?", "?!" given as their numbers 1 to 6.
    virtual void OnNag(std::size_t start, int nag) {
        (void)start;
        (void)nag;
    }

    // Whether the variations' contents are handed over too. False: they are passed over.
    virtual bool SeesVariations() const { return false; }
    // The "(" opening a variation and the ")" closing it, 1-based; only for a visitor that
    // sees variations. An open token before either has been handed over first.
    virtual void OnVariationOpen(std::size_t parenPos) { (void)parenPos; }
    virtual void OnVariationClose(std::size_t parenPos) { (void)parenPos; }
};

// Reads the whole text. Returns true when it reached the end of the text, false when the
// visitor ended the reading.
bool ReadMovetext(std::string_view text, MovetextVisitor& visitor);

// The number of a run of move marks ("!", "?", "!!", "??", "!?", "?!"), 0 for any other run.
int MoveMarkNag(std::string_view marks);

}  // namespace pgn
