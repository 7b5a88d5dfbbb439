/*
 * Turns the state of the criteria dialog into plain values and tells whether they select at all
 * and whether testing them needs a replay. One ReadCriteria does the conversion; the other first
 * copies the current position to the search buffer and hands that over. Values are copied even
 * when their switch is off, so a test must look at the On flag first.
 */
#include "export/selection_criteria.h"

#include <limits>

#include "platform/ascii_text.h"

namespace exporting {

namespace {

// The cast relies on Enum numbering its values from 1 in the order of the options, with count as
// the last one.
template <typename Enum>
void SetOption(int index, int count, Enum& field) {
    if (index >= 1 && index <= count) field = static_cast<Enum>(index);
}

}  // namespace

std::int64_t LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The lowest 64-bit value has a magnitude one above this limit; it takes the saturated way and
    // still comes out exact.
    constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t whole = 0;
    bool saturated = false;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        if (saturated) continue;
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tested before multiplying, so whole * 10 + digit cannot pass kLimit.
        if (whole > (kLimit - digit) / 10) saturated = true;
        else whole = whole * 10 + digit;
    }
    // The fraction decides the rounding: above one half rounds away from zero, exactly one
    // half goes to the even neighbour, below stays.
    int roundUp = 0;  // -1 below a half, 0 exactly a half, 1 above
    bool fraction = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point needs a digit after it to count: "12." stays 12 and "." alone gives 0.
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            fraction = true;
            anyDigit = true;
            char first = text[i++];
            bool restNonZero = false;
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
                if (text[i] != '0') restNonZero = true;
            }
            if (first > '5' || (first == '5' && restNonZero)) roundUp = 1;
            else if (first == '5') roundUp = 0;
            else roundUp = -1;
        }
    }
    if (!anyDigit) return 0;
    // 2.5 stays 2 because 2 is even, 3.5 becomes 4, and 2.51 becomes 3 through restNonZero. The
    // sign is applied later, so -3.5 gives -4.
    if (!saturated && fraction && (roundUp == 1 || (roundUp == 0 && whole % 2 == 1))) {
        if (whole == kLimit) saturated = true;
        else ++whole;
    }
    if (saturated) {
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
}

void ReadCriteria(const CriteriaDialogState& dialog, const position::PositionRecord& currentPosition,
                  SelectionCriteria& criteria) {
    criteria.ResultOn = dialog.chkResult;
    SetOption(dialog.resultOption, 6, criteria.Result);

    criteria.PlayerOn = dialog.chkPlayer;
    SetOption(dialog.colourOption, 3, criteria.Colour);
    SetOption(dialog.playerResultOption, 4, criteria.PlayerOutcome);
    criteria.PlayerName = platform::UpperAscii(dialog.txtPlayer);
    criteria.OpponentName = platform::UpperAscii(dialog.txtOpponent);

    criteria.PlyOn = dialog.chkPly;
    criteria.PlyLow = LeadingNumber(dialog.txtPlyLow);
    criteria.PlyHigh = LeadingNumber(dialog.txtPlyHigh);
    criteria.WhiteEloOn = dialog.chkWhELO;
    criteria.WhiteEloLow = LeadingNumber(dialog.txtWhELOLow);
    criteria.WhiteEloHigh = LeadingNumber(dialog.txtWhELOHigh);
    criteria.BlackEloOn = dialog.chkBlELO;
    criteria.BlackEloLow = LeadingNumber(dialog.txtBlELOLow);
    criteria.BlackEloHigh = LeadingNumber(dialog.txtBlELOHigh);

    criteria.EcoOn = dialog.chkECO;
    criteria.EcoLow = dialog.txtECOLow;
    criteria.EcoHigh = dialog.txtECOHigh;
    criteria.DateOn = dialog.chkDate;
    criteria.DateLow = dialog.txtDateLow;
    criteria.DateHigh = dialog.txtDateHigh;

    criteria.MovesOn = dialog.chkMoves;
    criteria.MovesText = dialog.txtMoves;

    criteria.PositionOn = dialog.chkCurrentPos;
    criteria.SearchPosition = currentPosition;
}

void ReadCriteria(const CriteriaDialogState& dialog, position::PositionBuffers& buffers,
                  SelectionCriteria& criteria) {
    // The copy must come first, since the call below reads the search buffer; the other way round
    // the criteria would get the previous search position.
    position::CopyPosition(buffers, position::kCopyCurrentToSearch);
    ReadCriteria(dialog, buffers.Search(), criteria);
}

bool CriteriaNeedReplay(const SelectionCriteria& criteria) {
    return criteria.PlyOn || criteria.PositionOn;
}

bool AnyCriterionOn(const SelectionCriteria& c) {
    // A new On flag has to be added here too, or a selection using only that one would count as
    // empty.
    return c.ResultOn || c.PlayerOn || c.PlyOn || c.WhiteEloOn || c.BlackEloOn || c.EcoOn ||
           c.DateOn || c.MovesOn || c.PositionOn;
}

}  // namespace exporting
