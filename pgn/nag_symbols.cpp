/*
 * Turns annotation numbers into the signs players write, using one constant table sorted by
 * number. NagText looks a number up by binary search and falls back to the "$" form. WithNagSigns
 * copies a text from left to right and calls NagText for each "$" token that stands alone, so both
 * give the same sign for a number.
 */
#include "pgn/nag_symbols.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pgn {

namespace {

struct NagSign {
    int nag;
    const char* sign;
};

// Sorted by NAG. The signs are those of printed chess literature; the pairs that differ only
// by side (White/Black has ...) share a sign.
constexpr std::array kNagSigns = {
    NagSign{1, "!"},        NagSign{2, "?"},         NagSign{3, "!!"},
    NagSign{4, "??"},       NagSign{5, "!?"},        NagSign{6, "?!"},
    NagSign{7, "\u25A1"},   NagSign{8, "\u25A1"},    NagSign{10, "="},
    NagSign{11, "="},       NagSign{12, "="},        NagSign{13, "\u221E"},
    NagSign{14, "\u2A72"},  NagSign{15, "\u2A71"},   NagSign{16, "\u00B1"},
    NagSign{17, "\u2213"},  NagSign{18, "+\u2212"},  NagSign{19, "\u2212+"},
    NagSign{20, "+\u2212"}, NagSign{21, "\u2212+"},  NagSign{22, "\u2A00"},
    NagSign{23, "\u2A00"},  NagSign{32, "\u27F3"},   NagSign{33, "\u27F3"},
    NagSign{36, "\u2191"},  NagSign{37, "\u2191"},   NagSign{40, "\u2192"},
    NagSign{41, "\u2192"},  NagSign{44, "=/\u221E"}, NagSign{45, "=/\u221E"},
    NagSign{132, "\u21C6"}, NagSign{133, "\u21C6"},  NagSign{138, "\u2A01"},
    NagSign{139, "\u2A01"}, NagSign{140, "\u2206"},  NagSign{141, "\u2207"},
    NagSign{142, "\u2313"}, NagSign{143, "<="},      NagSign{144, "=="},
    NagSign{145, "RR"},     NagSign{146, "N"},
};

// The binary search in NagText relies on this order; an entry out of place stops the build.
static_assert(std::is_sorted(kNagSigns.begin(), kNagSigns.end(),
                             [](const NagSign& a, const NagSign& b) { return a.nag < b.nag; }));

// "(" is left out because it may stand before a token but not end one: "$1(" stays as written.
bool EndsToken(char ch) {
    return ch == ' ' || ch == '\r' || ch == '\n' || ch == '\t' || ch == ')';
}

}  // namespace

std::string NagText(int nag) {
    // Finds the first entry not below `nag`, which may be a different number: 9 lands on 10, so
    // the equality test sends it on to "$9".
    const auto it = std::lower_bound(kNagSigns.begin(), kNagSigns.end(), nag,
                                     [](const NagSign& s, int n) { return s.nag < n; });
    if (it != kNagSigns.end() && it->nag == nag) return it->sign;
    return "$" + std::to_string(nag);
}

std::string WithNagSigns(std::string_view moves) {
    std::string out;
    out.reserve(moves.size());
    std::size_t i = 0;
    while (i < moves.size()) {
        // Looks back in the input, not in `out`, so a sign just written has no effect; "e4$1" is
        // left alone.
        const bool tokenStart =
            moves[i] == '$' && (i == 0 || EndsToken(moves[i - 1]) || moves[i - 1] == '(');
        std::size_t end = i + 1;
        while (end < moves.size() && std::isdigit(static_cast<unsigned char>(moves[end]))) ++end;
        // Up to four digits: a longer number is no NAG and stays as written.
        if (tokenStart && end > i + 1 && end - i <= 5 &&
            (end == moves.size() || EndsToken(moves[end]))) {
            // Four digits at most keep stoi in range. Leading zeros are dropped: "$001" becomes
            // "!", and "$0999" becomes "$999".
            out += NagText(std::stoi(std::string(moves.substr(i + 1, end - i - 1))));
            // The separator at `end` is not consumed; the next round copies it.
            i = end;
            continue;
        }
        out += moves[i++];
    }
    return out;
}

}  // namespace pgn
