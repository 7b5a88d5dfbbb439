#!/usr/bin/env bash
# The board by keyboard in a real terminal: Tab reaches the board, whose cursor shows as
# brackets; arrows and Enter enter 1. e4 e5 2. Nf3. Then a position is set up by keys (piece
# letters at the cursor) and a mate is played from it by mouse.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

e2e_start "$1" xterm-256color
e2e_wait_for 'Cancel Move +White moves' "the move label"

# Tab until the cursor stands on e2 (rank 2 is row 7; e2 is cells 12..14).
found=0
for ((i = 0; i < 60; i++)); do
    e2e_keys Tab
    sleep 0.05
    if [ "$(e2e_row 7 | cut -c13-15)" = "[P]" ]; then found=1; break; fi
done
[ "$found" = 1 ] || e2e_fail "Tab did not reach the board"

e2e_keys Enter Up Up Enter
e2e_wait_for '1\. e4' "1. e4"
e2e_keys Up Up Up Space Down Down Space
e2e_wait_for '1\. e4 e5' "1... e5"
e2e_keys Down Down Down Down Right Right Enter Up Up Left Enter
e2e_wait_for '^│1\. e4 e5 2\. Nf3 ' "the move list"

# Setup mode: Ctrl+S asks because moves would be lost; Alt+B clears the board.
e2e_keys C-s
e2e_wait_for 'Are you sure you want to enter setup\?' "the setup question"
e2e_keys Enter
e2e_wait_for 'Setup Position' "the setup frame"
e2e_keys M-b
e2e_wait_for 'Exit Setup and Resume' "the cleared board"
for row in 1 2 3 4 5 6 7 8; do
    [ "$(e2e_row "$row" | cut -c1-24 | tr -d ' ')" = "" ] || e2e_fail "row $row is not empty"
done
# Setup starts from the position shown, where Black is to move: White is chosen by a click.
e2e_wait_for '\(•\) Black to move' "Black to move, taken from the position shown"
row=$(e2e_find_row 'White to move')
col=$(e2e_row "$row" | sed 's/White to move.*//' | wc -m)
e2e_click "$col" "$row"
e2e_wait_for '\(•\) White to move' "White to move chosen"
# A click on g6 gives the board the focus there; K puts a White king, k a Black one, Q a queen.
e2e_click 19 3
e2e_keys K Up Up Right k
e2e_keys Down Down Down Down Down Down Down Left Left Left Left Left Left Q
e2e_wait_for '^   \[Q\]' "the queen on b1"
e2e_keys M-r
e2e_wait_for '┌ Moves ─' "the moves frame after setup"
# Qb1-b8 mates; the move number is the one setup took over from the position shown (move 2).
e2e_click 4 8
e2e_click 4 1
e2e_wait_for '^│2\. Qb8# ' "the mating move"
e2e_wait_for 'Mate!' "the mate message"
e2e_keys C-x
e2e_expect_restored
