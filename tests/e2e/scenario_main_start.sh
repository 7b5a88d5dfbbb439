#!/usr/bin/env bash
# Started without a file: the main window in entry mode with the starting position. In letter
# mode both back ranks read R N B Q K B N R; White's pieces and Black's differ only in colour.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

e2e_start "$1" xterm-256color
e2e_wait_row "$E2E_RANK8_ROW" ' R  N  B  Q  K  B  N  R   ┌ Header Information ──────────────────────────────┐'
e2e_wait_row 2 ' P  P  P  P  P  P  P  P   │Event                                             │'
e2e_wait_row 7 ' P  P  P  P  P  P  P  P   │Result( ) 1-0   ( ) 0-1   ( ) 1/2   (•) *         │'
e2e_wait_row "$E2E_RANK1_ROW" ' R  N  B  Q  K  B  N  R   │ECO                                               │'
for row in 3 4 5 6; do
    [ "$(e2e_row "$row" | cut -c1-24 | tr -d ' ')" = "" ] || e2e_fail "rank row $row is not empty"
done
e2e_wait_for '^┌ Moves ─' "the moves frame"
e2e_wait_for 'Cancel Move +White moves' "the move label"

black=$(e2e_row_first_piece_fg "$E2E_RANK8_ROW")
white=$(e2e_row_first_piece_fg "$E2E_RANK1_ROW")
[ -n "$black" ] && [ -n "$white" ] || e2e_fail "no piece colour found (black '$black', white '$white')"
[ "$black" != "$white" ] || e2e_fail "both sides are drawn in colour $white"
[ "$white" = 91 ] || e2e_fail "White's pieces are not bright red (colour code $white)"
[ "$black" = 30 ] || e2e_fail "Black's pieces are not black (colour code $black)"

# Help > About names the program and its version.
e2e_keys M-h
e2e_wait_for 'About' "the Help menu"
e2e_keys a
e2e_wait_for 'Annotrix [0-9]+\.[0-9]+' "the About box"
e2e_keys Enter
e2e_wait_gone 'Annotrix [0-9]+\.[0-9]+\.[0-9]+ '
e2e_keys C-x
e2e_expect_restored
