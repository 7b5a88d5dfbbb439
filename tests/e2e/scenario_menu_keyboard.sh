#!/usr/bin/env bash
# The File menu opened by F10, Exit chosen by the arrow keys and Enter: the program ends and
# the shell is back with the terminal as it was. Run under tmux's own TERM and under xterm-256color.
. "$(dirname "$0")/lib.sh"

for term in "" xterm-256color; do
    e2e_start "$1" "$term"
    e2e_wait_for '^  File ' "the menu bar"
    [ "$(e2e_row 0 | cut -c1-6)" = "  File" ] || e2e_fail "row 0 does not start with the File menu"
    e2e_keys F10
    e2e_wait_for 'Exit +Ctrl\+X' "the File menu"
    # Exit is the last item of the File menu: Up from the first item wraps to it.
    e2e_keys Up Enter
    e2e_expect_restored
    e2e_stop
done
