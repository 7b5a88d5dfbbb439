#include "pgn/comment_text.h"

#include "pgn/comment_commands.h"

namespace pgn {
namespace {

constexpr std::string_view kBetweenComments =
    "\r\n\r\n";  // a blank line in the moves box's line ends

bool HoldsText(std::string_view comment) {
    return comment.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> CommentAt(std::string_view movetext, std::size_t bracePos) {
    if (bracePos == 0 || bracePos > movetext.size() || movetext[bracePos - 1] != '{')
        return std::nullopt;
    const std::size_t close = movetext.find('}', bracePos);
    return movetext.substr(
        bracePos, close == std::string_view::npos ? std::string_view::npos : close - bracePos);
}

std::optional<JoinedComments> JoinComments(std::string_view movetext,
                                           const std::vector<std::size_t>& braces) {
    // The clock, evaluation and mark commands a comment holds are shown elsewhere, not as
    // its text; a comment of nothing else shows nothing.
    // Only a comment that holds commands is copied to take them out (a comment may be long).
    std::vector<std::string> stripped;
    stripped.reserve(braces.size());
    std::vector<std::string_view> texts;
    texts.reserve(braces.size());
    for (std::size_t brace : braces) {
        const std::optional<std::string_view> text = CommentAt(movetext, brace);
        if (!text) return std::nullopt;
        if (HasCommentCommands(*text)) {
            stripped.push_back(CommentWithoutCommands(*text));
            texts.push_back(stripped.back());
        } else {
            texts.push_back(*text);
        }
    }
    JoinedComments joined;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (!HoldsText(texts[k])) continue;
        if (!joined.text.empty()) joined.text += kBetweenComments;
        joined.lastFrom = joined.text.size();
        joined.lastBrace = braces[k];
        joined.text += texts[k];
    }
    if (joined.lastBrace != 0) return joined;
    // Only blank comments: the first that is not empty shows as it is written.
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k].empty()) continue;
        joined.text = std::string(texts[k]);
        joined.lastBrace = braces[k];
        break;
    }
    return joined;
}

}  // namespace pgn
