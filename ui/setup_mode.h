#pragma once
// Setup mode: the board is edited as a position record (core::AppState::SetupPosition) from
// which the 64 square labels are painted, with a palette of twelve pieces, Clear Square,
// Clear Entire Board and Starting Position, the side to move, the castling boxes, the
// en-passant box and the move number. Leaving it with Resume turns the labels into the current
// position and starts a new game from there; leaving it with Cancel (or Esc) changes nothing.
//
// The handlers are MainWindow members (setup_mode.cpp); what has no window in it is here.
#include <array>
#include <string>
#include <string_view>

#include "position/position_record.h"
#include "position/setup_rules.h"

namespace ui {

inline constexpr std::string_view kEnterSetupQuestion = "Are you sure you want to enter setup?";
inline constexpr std::string_view kEnPassantMessage = "En Passant status has been incorrectly designated";
inline constexpr std::string_view kClearSquarePrompt = "Clear what square?";

// The four castling boxes in the order White king side, White queen side, Black king side,
// Black queen side; the question asked when king and rook are at home but the box is clear.
inline constexpr std::array<std::string_view, 4> kCastlingQuestions = {
    "Should White be able to castle on the King's side?",
    "Should White be able to castle on the Queen's side?",
    "Should Black be able to castle on the King's side?",
    "Should Black be able to castle on the Queen's side?",
};

// "Put " + palette caption + " where?".
std::string PutPieceMessage(const std::string& paletteCaption);

// The number at the start of a typed text (blanks, a sign, digits, a fraction), rounded; 0 when
// there is none. Held within -32768..32767.
int NumberAtStart(std::string_view text);

}  // namespace ui
