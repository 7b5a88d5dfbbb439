#!/usr/bin/env bash
# A window smaller than 80x25 shows one line asking for a bigger one; enlarged again, the
# program's screen comes back and still works.
. "$(dirname "$0")/lib.sh"

e2e_start "$1" xterm-256color
e2e_wait_for '^  File ' "the menu bar"
e2e_resize 60 20
e2e_wait_row 0 "Please enlarge the terminal to at least 80x25 characters."
[ "$(e2e_capture | grep -c '[^ ]')" = 1 ] || e2e_fail "more than one line shown while too small"
e2e_resize 80 24
e2e_wait_row 0 "Please enlarge the terminal to at least 80x25 characters."
e2e_resize 80 25
e2e_wait_for '^  File ' "the menu bar after enlarging"
e2e_keys F10
e2e_wait_for 'Exit +Ctrl\+X' "the File menu"
# Exit is the last item of the File menu: Up from the first item wraps to it.
e2e_keys Up Enter
e2e_expect_restored
