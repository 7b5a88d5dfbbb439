// The selection-criteria reader and the game test: any text in the boxes of the criteria
// dialog, any states of its check boxes and options, tested against a game made from the
// input as well.
//
// Input: four bytes of check boxes and options, then the texts separated by line feeds:
// player, opponent, ECO low/high, date low/high, White rating low/high, Black rating low/high,
// length low/high, moves text; then the game's White, Black, ECO, date, White and Black
// ratings and its movetext.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "export/game_matcher.h"
#include "export/selection_criteria.h"
#include "fuzz_support.h"
#include "platform/ascii_text.h"
#include "position/position_record.h"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Numbers typed as digits read back as typed; blanks before them change nothing; a fraction
// of one half rounds to the even neighbour.
void CheckLeadingNumber(std::string_view text) {
    const std::int64_t n = exporting::LeadingNumber(text);
    FUZZ_CHECK(exporting::LeadingNumber(" " + std::string(text)) == n);
    FUZZ_CHECK(exporting::LeadingNumber(std::to_string(n)) == n);
    if (n != kMin && n != kMax) {
        const std::int64_t even = n % 2 == 0 ? n : (n > 0 ? n + 1 : n - 1);
        const std::int64_t half = exporting::LeadingNumber(std::to_string(n) + ".5");
        if (n != 0) FUZZ_CHECK(half == even);
        FUZZ_CHECK(exporting::LeadingNumber(std::to_string(n) + ".49999") == n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint8_t checks = data[0], options = data[1], players = data[2], game = data[3];
    std::vector<std::string> f = fuzz::SplitLines(fuzz::AsText(data + 4, size - 4));
    f.resize(20);

    exporting::CriteriaDialogState d;
    d.chkResult = checks & 1;
    d.chkPlayer = checks & 2;
    d.chkECO = checks & 4;
    d.chkDate = checks & 8;
    d.chkWhELO = checks & 16;
    d.chkBlELO = checks & 32;
    d.chkPly = checks & 64;
    d.chkMoves = checks & 128;
    d.resultOption = options % 8;             // 0 and 7: no option selected / out of range
    d.chkCurrentPos = options & 8;
    d.colourOption = (players & 7) % 5;
    d.playerResultOption = (players >> 3) % 6;
    d.txtPlayer = f[0];
    d.txtOpponent = f[1];
    d.txtECOLow = f[2];
    d.txtECOHigh = f[3];
    d.txtDateLow = f[4];
    d.txtDateHigh = f[5];
    d.txtWhELOLow = f[6];
    d.txtWhELOHigh = f[7];
    d.txtBlELOLow = f[8];
    d.txtBlELOHigh = f[9];
    d.txtPlyLow = f[10];
    d.txtPlyHigh = f[11];
    d.txtMoves = f[12];

    position::PositionBuffers buffers;
    position::WriteInitialPosition(buffers[1]);
    exporting::SelectionCriteria criteria;
    exporting::ReadCriteria(d, buffers, criteria);
    FUZZ_CHECK(criteria.PlayerName == platform::UpperAscii(criteria.PlayerName));
    FUZZ_CHECK(criteria.PlayerName.size() == d.txtPlayer.size());
    FUZZ_CHECK(exporting::PositionMatchesSearch(buffers[1], criteria.SearchPosition));
    for (int i = 6; i <= 11; ++i) CheckLeadingNumber(f[i]);

    exporting::GameFacts facts;
    facts.White = f[13];
    facts.Black = f[14];
    facts.ECO = f[15];
    facts.Date = f[16];
    facts.WhiteELO = f[17];
    facts.BlackELO = f[18];
    facts.Movetext = f[19];
    facts.Result = static_cast<pgn::ResultOption>(game & 3);
    facts.LastPly = 1 + ((game >> 2) & 31) * 7;
    facts.PositionFound = game & 128;
    (void)exporting::GameMatchesCriteria(criteria, facts);
    (void)exporting::CriteriaNeedReplay(criteria);

    // With every criterion off, every game is selected.
    exporting::SelectionCriteria none;
    FUZZ_CHECK(exporting::GameMatchesCriteria(none, facts));
    return 0;
}
