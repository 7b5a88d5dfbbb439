#!/usr/bin/env bash
# Moves entered by mouse clicks on the board in a real terminal: 1. e4 e5 2. Nf3, read back
# from the move list and the board. The squares are three cells wide; a8 is at row 1, column 0.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

# The centre cell of a square named like e2.
square_x() { echo $(( ($(printf '%d' "'$1") - 97) * 3 + 1 )); }
square_y() { echo $(( E2E_RANK8_ROW + 8 - $2 )); }
click_square() { e2e_click "$(square_x "${1:0:1}")" "$(square_y "${1:0:1}" "${1:1:1}")"; }

e2e_start "$1" xterm-256color
e2e_wait_for 'Cancel Move +White moves' "the move label"

click_square e2
e2e_wait_for 'Place P where\?' "the pick-up message"
click_square e4
e2e_wait_for '1\. e4' "the first move"
click_square e7
click_square e5
click_square g1
click_square f3
e2e_wait_for '^│1\. e4 e5 2\. Nf3 ' "the move list"
e2e_wait_for 'Cancel Move +2\. Nf3' "the move label"
# The board shows the moves: pawns on e4 and e5, the knight on f3 (in the brackets of the
# board's cursor, which follows the last click), g1 empty.
piece_on() {
    local x; x=$(square_x "${1:0:1}")
    e2e_row "$(square_y "${1:0:1}" "${1:1:1}")" | cut -c"$x"-$((x + 2)) | tr -d ' []'
}
[ "$(piece_on e5)" = P ] || e2e_fail "no pawn on e5"
[ "$(piece_on e4)" = P ] || e2e_fail "no pawn on e4"
[ "$(piece_on f3)" = N ] || e2e_fail "no knight on f3"
[ "$(piece_on g1)" = "" ] || e2e_fail "g1 is not empty"
[ "$(e2e_row $((E2E_RANK8_ROW + 5)) | cut -c16-18)" = "[N]" ] || e2e_fail "no cursor on f3"

# A piece of the side not to move is refused on the message line.
click_square d2
e2e_wait_for "It is not W's move!" "the refusal"
e2e_keys C-x
e2e_expect_restored
