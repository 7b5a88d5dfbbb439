#pragma once
// Which rules a game is played under, from its Variant tag.
#include <string>
#include <string_view>

#include "pgn/tag_reader.h"

namespace pgn {

enum class VariantKind {
    Standard,  // no Variant tag, or one naming standard chess
    Chess960,  // Fischer random chess: standard moves, castling from the rooks' start files
    Other,     // a variant whose rules are not played (Crazyhouse, Atomic, ...)
};

// The kind a Variant tag's value names, compared without regard to case, blanks, "-" or "_":
// "Chess960", "chess 960", "Fischerandom", "Fischer Random" and "960" are Chess960;
// "Standard", "Chess", "Normal", "From Position" and an empty value are standard chess.
VariantKind VariantOfName(std::string_view value);

// The kind of a game by its header's Variant tag (the first one, when there are several).
VariantKind VariantOf(const GameHeader& header);

// The Variant tag's value as the file has it, empty when there is none.
std::string VariantName(const GameHeader& header);

// Shown when a game of another variant is opened: its moves are kept and shown, not played.
std::string OtherVariantMessage(std::string_view variantName);

}  // namespace pgn
