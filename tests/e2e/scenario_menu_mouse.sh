#!/usr/bin/env bash
# The File menu opened by a mouse click, Exit chosen by a click. Under tmux's own TERM the
# clicks arrive in the X10 encoding, under xterm-256color as SGR reports.
. "$(dirname "$0")/lib.sh"

for term in "" xterm-256color; do
    e2e_start "$1" "$term"
    e2e_wait_for '^  File ' "the menu bar"
    e2e_click 3 0
    e2e_wait_for 'Exit +Ctrl\+X' "the File menu"
    exit_row=$(e2e_capture | grep -nE 'Exit +Ctrl\+X' | head -1 | cut -d: -f1)
    e2e_click 5 $((exit_row - 1))
    e2e_expect_restored
    e2e_stop
done
