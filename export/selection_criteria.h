#pragma once
// The game-selection criteria: what the `Multiple` dialog's controls say, read into plain data
// that the multiple export and Find Game / Find Next test every game against.
//
// The dialog hands its controls over as a CriteriaDialogState (so reading needs no window);
// ReadCriteria turns it into SelectionCriteria and takes the current position as the
// reference position of the position criterion.
#include <cstdint>
#include <string>
#include <string_view>

#include "position/position_record.h"

namespace exporting {

// Which option of the result frame is selected.
enum class ResultChoice : int {
    WhiteWins = 1,  // "1-0"
    BlackWins = 2,  // "0-1"
    Draw = 3,       // "1/2-1/2"
    NoResult = 4,   // "*"
    Decisive = 5,   // "1-0 or 0-1"
    DrawOrNone = 6, // "1/2 or *"
};

enum class PlayerColour : int { Any = 1, WhiteOnly = 2, BlackOnly = 3 };
enum class PlayerResult : int { Any = 1, WinsOnly = 2, LossesOnly = 3, DrawsOrUnfinished = 4 };

// The criteria as last read from the dialog. All off and empty at start-up. Numeric bounds are
// 64-bit: a bound of any size typed into a box is compared as typed.
struct SelectionCriteria {
    bool ResultOn = false;
    ResultChoice Result = ResultChoice::WhiteWins;

    bool PlayerOn = false;
    PlayerColour Colour = PlayerColour::Any;
    PlayerResult PlayerOutcome = PlayerResult::Any;
    std::string PlayerName;    // upper case: the beginning of a name to look for
    std::string OpponentName;  // upper case; empty = any opponent

    bool PlyOn = false;
    std::int64_t PlyLow = 0, PlyHigh = 0;
    bool WhiteEloOn = false;
    std::int64_t WhiteEloLow = 0, WhiteEloHigh = 0;
    bool BlackEloOn = false;
    std::int64_t BlackEloLow = 0, BlackEloHigh = 0;

    bool EcoOn = false;
    std::string EcoLow, EcoHigh;    // as typed
    bool DateOn = false;
    std::string DateLow, DateHigh;  // as typed

    bool MovesOn = false;
    std::string MovesText;          // as typed; searched case-sensitively

    bool PositionOn = false;
    // The reference position of the position criterion (position buffer 3 of the program).
    position::PositionRecord SearchPosition;
};

// The state of the dialog's controls. An option index of 0 means that no option of that frame
// is selected; 1.. count the options from the top.
struct CriteriaDialogState {
    bool chkResult = false;
    int resultOption = 1;        // opt10, opt01, opt12, optNoResult, optDecisive, optDraw
    bool chkPlayer = false;
    std::string txtPlayer;
    int colourOption = 1;        // optAnyColor, optWhite, optBlack
    int playerResultOption = 1;  // optAnyResult, optWinsOnly, optLossesOnly, optDrawsOnly
    std::string txtOpponent;
    bool chkECO = false;
    std::string txtECOLow, txtECOHigh;
    bool chkDate = false;
    std::string txtDateLow, txtDateHigh;
    bool chkWhELO = false;
    std::string txtWhELOLow, txtWhELOHigh;
    bool chkBlELO = false;
    std::string txtBlELOLow, txtBlELOHigh;
    bool chkPly = false;
    std::string txtPlyLow, txtPlyHigh;
    bool chkCurrentPos = false;
    bool chkMoves = false;
    std::string txtMoves;
};

// Fills `criteria` from the dialog's controls and takes `currentPosition` (position buffer 1)
// as the reference position. An option group with no option selected (index 0 or out of
// range) leaves its field as it was.
void ReadCriteria(const CriteriaDialogState& dialog, const position::PositionRecord& currentPosition,
                  SelectionCriteria& criteria);
// The same over the program's buffers: buffer 1 is copied onto buffer 3 (the search position)
// as well, so both hold the reference position.
void ReadCriteria(const CriteriaDialogState& dialog, position::PositionBuffers& buffers,
                  SelectionCriteria& criteria);

// The value of the number at the start of `text`, rounded to the nearest integer with halves
// going to the even neighbour; 0 when the text does not start with a number. Leading blanks
// are skipped; a sign, digits and a decimal fraction are read. Values beyond the 64-bit range
// are held at its ends, which keeps every comparison with a real rating or length right.
std::int64_t LeadingNumber(std::string_view text);

// Whether testing a game needs its moves replayed: the length and the position criteria read
// the replayed positions; every other criterion reads only the header and the movetext text.
bool CriteriaNeedReplay(const SelectionCriteria& criteria);

// Whether any criterion is on (with none, every game meets them).
bool AnyCriterionOn(const SelectionCriteria& criteria);

}  // namespace exporting
