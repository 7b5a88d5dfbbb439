#pragma once
// The annotation glyphs (NAGs) as players write them: "!", "?", "±", "∞", ... from one table,
// for every place that shows or prints an annotation.
#include <string>
#include <string_view>

namespace pgn {

// The sign of NAG `nag` in UTF-8: "!", "?", "!?", "±", "⩲", "∞", ...; "$" and the number for
// one the table has no sign for.
std::string NagText(int nag);

// `moves` with every NAG token ("$" and digits, standing alone between blanks, line ends or
// parentheses) written as its sign; everything else as it is.
std::string WithNagSigns(std::string_view moves);

}  // namespace pgn
