#!/usr/bin/env bash
# Mode changes in a real terminal. Keys typed while the terminal is too small are dropped, and
# a narrow terminal still shows the size it needs. Setup starts from the shown position (after
# 1. e4 Black is to move) and Esc goes back to it unchanged. File Open from setup mode leaves
# setup completely: the header frame is back and SetUp Mode is no longer ticked.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

pgn="$E2E_DIR/two.pgn"
printf '[Event "First"]\n[White "Ark"]\n[Black "Bel"]\n[Result "*"]\n\n1. d4 d5 *\n' >"$pgn"

e2e_start "$1" xterm-256color
e2e_wait_for 'Cancel Move +White moves' "the main window"

# Too small: Ctrl+O and Enter do nothing; enlarged again, no dialog is open.
e2e_resize 60 20
e2e_wait_row 0 "Please enlarge the terminal to at least 80x25 characters."
e2e_keys C-o Enter
e2e_wait_input_read
e2e_resize 40 20
e2e_wait_row 1 "80x25 characters."
e2e_resize 80 25
e2e_wait_for 'Cancel Move +White moves' "the main window after enlarging"
e2e_capture | grep -q 'File Open' && e2e_fail "a key typed while too small opened a dialog"

# 1. e4 by mouse (e2 is row 7, e4 row 5; file e is cells 12..14).
e2e_click 13 7
e2e_click 13 5
e2e_wait_for '^│1\. e4 ' "1. e4"
e2e_keys C-s
e2e_wait_for 'Are you sure you want to enter setup\?' "the setup question"
e2e_keys Enter
e2e_wait_for 'Setup Position' "the setup frame"
e2e_wait_for '\(•\) Black to move' "Black to move in setup"
e2e_wait_for '\[X\] En Passant possible on: *e3' "the en-passant square e3"
e2e_keys Escape
e2e_wait_gone 'Setup Position'
e2e_wait_for '^│1\. e4 ' "the moves unchanged after Esc"
e2e_wait_for 'Header Information' "the header frame after Esc"

# New Game, setup mode, then File Open by a typed path. The game entered goes only after a Yes.
e2e_keys C-n
e2e_wait_for 'Discard the game you entered\?' "the question before the entered game goes"
e2e_keys Enter
e2e_wait_for 'Cancel Move +White moves' "the new game"
e2e_keys C-s
e2e_wait_for 'Setup Position' "the setup frame again"
e2e_keys C-o
e2e_wait_for '═ File Open ═' "the File Open dialog"
e2e_keys -l "$pgn"
e2e_keys Enter
e2e_wait_for "Moves from " "the opened file"
e2e_wait_gone 'Setup Position'
e2e_wait_for 'Header Information' "the header frame after File Open"
e2e_wait_for '│White Ark ' "the game's header"
e2e_keys M-e
e2e_wait_for 'SetUp Mode' "the Edit menu"
e2e_capture | grep -q '√ SetUp Mode' && e2e_fail "SetUp Mode is still ticked"
e2e_keys Escape
e2e_wait_gone 'Ctrl\+F4'
e2e_keys C-x
e2e_expect_restored
echo "PASS"
