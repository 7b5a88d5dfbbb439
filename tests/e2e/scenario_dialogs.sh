#!/usr/bin/env bash
# Edit > Colors in a real terminal: Ctrl+C opens the Colors window over the main window with
# its item options, preview board, colour names and buttons; a click chooses an item; Esc
# closes it without saving, and the program then ends through File > Exit.
. "$(dirname "$0")/lib.sh"

e2e_start "$1" xterm-256color
e2e_wait_for '^  File ' "the menu bar"
e2e_keys C-c
e2e_wait_for 'Colors' "the Colors window"
e2e_wait_for '\(•\) White Squares' "White Squares chosen"
screen=$(e2e_capture)
for text in 'Black Squares' 'White Pieces' 'Black Pieces' 'Save Changes' 'Defaults' \
            'Cancel' 'Bright Green' 'Yellow' ' R  N  B  Q  K  B  N  R'; do
    grep -qF -- "$text" <<<"$screen" || e2e_fail "the Colors window lacks '$text'"
done
# "White Pieces" is the third item: client row 2 of the window at row 2, column 21.
e2e_click 23 5
e2e_wait_for '\(•\) White Pieces' "White Pieces chosen by the mouse"
e2e_keys Escape
e2e_wait_gone 'Save Changes' "the Colors window to close"
e2e_keys C-x
e2e_expect_restored
e2e_stop
