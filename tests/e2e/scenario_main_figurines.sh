#!/usr/bin/env bash
# The piece display from the View menu: figurines chosen by keys (Alt+V, then the access
# letter), letters again by mouse, figurines by mouse, and the Ctrl+V shortcut toggling back.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

LETTERS=' R  N  B  Q  K  B  N  R'
FIGURES=' ♜  ♞  ♝  ♛  ♚  ♝  ♞  ♜'
# The first 23 characters of a row (characters, not bytes: the figurines take three bytes).
board_rank() { local row; row=$(e2e_row "$1"); printf '%s\n' "${row:0:23}"; }
wait_rank() {
    local row=$1 text=$2 i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        [ "$(board_rank "$row")" = "$text" ] && return 0
        sleep 0.1
    done
    e2e_fail "rank row $row is '$(board_rank "$row")', expected '$text'"
}

e2e_start "$1" xterm-256color
wait_rank "$E2E_RANK8_ROW" "$LETTERS"

# By keys.
e2e_keys M-v
e2e_wait_for 'View Figurine Pieces +Ctrl\+V' "the View menu"
e2e_keys v
wait_rank "$E2E_RANK8_ROW" "$FIGURES"
wait_rank "$E2E_RANK1_ROW" "$FIGURES"
[ "$(board_rank 2)" = ' ♟  ♟  ♟  ♟  ♟  ♟  ♟  ♟' ] || e2e_fail "Black's pawns are not figurines"
[ "$(e2e_row_first_piece_fg "$E2E_RANK8_ROW")" != "$(e2e_row_first_piece_fg "$E2E_RANK1_ROW")" ] ||
    e2e_fail "the sides are not told apart by colour in figurine mode"

# By mouse: View on the bar, then View Text Pieces.
view_x=$(($(e2e_row 0 | grep -bo 'View' | head -1 | cut -d: -f1) + 1))
e2e_click "$view_x" 0
e2e_wait_for 'View Text Pieces' "the View menu"
e2e_click "$view_x" "$(e2e_find_row 'View Text Pieces')"
wait_rank "$E2E_RANK8_ROW" "$LETTERS"
wait_rank "$E2E_RANK1_ROW" "$LETTERS"

# By mouse to figurines, then the shortcut back to letters.
e2e_click "$view_x" 0
e2e_wait_for 'View Figurine Pieces' "the View menu"
e2e_click "$view_x" "$(e2e_find_row 'View Figurine Pieces')"
wait_rank "$E2E_RANK1_ROW" "$FIGURES"
e2e_keys C-v
wait_rank "$E2E_RANK1_ROW" "$LETTERS"

e2e_keys C-x
e2e_expect_restored
