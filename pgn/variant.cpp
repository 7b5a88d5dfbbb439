/*
 * Sorts a game by its Variant tag into standard chess, Chess960 or any other variant, and words
 * the message for the last. Values are folded before comparison, so names added to the lists must
 * be in folded form.
 */
#include "pgn/variant.h"

#include <cctype>

namespace pgn {

namespace {

// Lower case, without the blanks, hyphens and underscores that spellings of a name differ by.
std::string Folded(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
        // "Chess 960" and "chess-960" both become "chess960"; the cast matters because
        // std::tolower is undefined for negative char values.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

VariantKind VariantOfName(std::string_view value) {
    const std::string name = Folded(value);
    // A game without the tag arrives as an empty name and counts as standard.
    if (name.empty() || name == "standard" || name == "chess" || name == "normal" ||
        name == "fromposition")
        return VariantKind::Standard;
    if (name == "chess960" || name == "960" || name == "fischerandom" || name == "fischerrandom" ||
        name == "fischerrandomchess" || name == "frc")
        return VariantKind::Chess960;
    return VariantKind::Other;
}

std::string VariantName(const GameHeader& header) {
    // With duplicate tags the first one decides.
    for (const TagPair& tag : header.FileTags)
        if (SameTagName(tag.Name, "Variant")) return tag.Value;
    return {};
}

VariantKind VariantOf(const GameHeader& header) {
    return VariantOfName(VariantName(header));
}

std::string OtherVariantMessage(std::string_view variantName) {
    return "This game is played under the rules of " + std::string(variantName) +
           ", which Annotrix does not play: its moves are shown and kept, but not replayed.";
}

}  // namespace pgn
