#pragma once
// The text of brace comments, cut out of the movetext by where their "{" stands (the comment
// index and the tree keep only that place), and the comments of one move made into the one
// text the Annotation frame shows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pgn {

// The text of the comment whose "{" stands at 1-based `bracePos` of `movetext`: up to its "}",
// or to the end of the text for a comment left open. Nothing when no "{" stands there (the
// text has changed since the place was taken).
std::optional<std::string_view> CommentAt(std::string_view movetext, std::size_t bracePos);

// Several comments of one move as one text.
struct JoinedComments {
    // The comments in the order given, a blank line between them. A comment of nothing but
    // blanks and line ends beside others adds nothing; alone it is the text, as written.
    std::string text;
    std::size_t lastBrace = 0;  // the "{" of the comment that ends `text` (0: `text` is empty)
    std::size_t lastFrom = 0;   // where that comment's text starts in `text`
};

// The comments whose "{" stand at `braces` of `movetext`, each without its clock, evaluation
// and mark commands. Nothing when one of them no longer stands there.
std::optional<JoinedComments> JoinComments(std::string_view movetext,
                                           const std::vector<std::size_t>& braces);

}  // namespace pgn
