#!/usr/bin/env bash
# A PGN file of hostile text opened from the command line and stepped through, game by game
# and comment by comment: tags and comments hold every byte 0..255, escape sequences (clear
# screen, window title, OSC 52 clipboard, cursor moves, reset), broken and unusual UTF-8 and
# lines of 10 MiB. Every captured screen must be intact: the program's frames in their rows,
# the pane title as it was, no tmux buffer made by OSC 52, the alternate screen still on, the
# program alive and its memory bounded; then it ends cleanly and the terminal is restored.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

rss_limit_kb=$((128 * 1024))   # the file is 20 MiB; its two long lines must not multiply
time_limit=90                  # seconds for the whole walk through the file

pgn="$E2E_DIR/hostile.pgn"
bash "$(dirname "$0")/../fixtures/make_hostile_pgn.sh" "$pgn"

# The program starts inside the pane once tmux takes clipboard sequences from programs (so an
# OSC 52 that got through would make a buffer) and the pane title is noted.
cat >"$E2E_DIR/annotrix-hostile" <<SCRIPT
#!/bin/sh
tmux -L '$E2E_SOCKET' set-option -s set-clipboard on
tmux -L '$E2E_SOCKET' display-message -p '#{pane_title}' >'$E2E_DIR/title.before'
exec '$(realpath "$1")' '$pgn'
SCRIPT
chmod +x "$E2E_DIR/annotrix-hostile"

game_row=10
move_row=11
right_arrow=11
started=$SECONDS
peak_rss=0
screens=0

e2e_start "$E2E_DIR/annotrix-hostile" xterm-256color
pane_pid=$(e2e_pane_flag pane_pid)
pid=$(ps --ppid "$pane_pid" -o pid= | tr -d ' ' | head -1)
[ -n "$pid" ] || e2e_fail "no program under the pane's shell"
[ "$(_e2e_tmux show-options -sv set-clipboard)" = on ] || e2e_fail "set-clipboard is not on"
title_before=$(cat "$E2E_DIR/title.before")

# The checks made on every screen.
expect_intact() {
    local what=$1 screen rows rss
    screen=$(e2e_capture)
    rows=$(printf '%s\n' "$screen" | wc -l)
    [ "$rows" -eq 25 ] || e2e_fail "$what: the pane shows $rows rows"
    printf '%s\n' "$screen" | sed -n 1p | grep -q '^  File  Edit  View  Help  Exit ' ||
        e2e_fail "$what: the menu bar is not on row 0"
    printf '%s\n' "$screen" | sed -n 2p | grep -Eq '┌ (Header Information|Annotation) ─' ||
        e2e_fail "$what: neither the header frame nor the annotation frame is on row 1"
    printf '%s\n' "$screen" | sed -n 10p | grep -q "^┌ PGN Viewer Controls ─" ||
        e2e_fail "$what: the viewer controls are not on row 9"
    printf '%s\n' "$screen" | sed -n 25p | grep -q '^└─*┘$' ||
        e2e_fail "$what: the moves frame does not close the last row"
    [ "$(e2e_pane_flag pane_title)" = "$title_before" ] ||
        e2e_fail "$what: the pane title changed to '$(e2e_pane_flag pane_title)'"
    [ -z "$(_e2e_tmux list-buffers)" ] || e2e_fail "$what: a tmux buffer was made: $(_e2e_tmux list-buffers)"
    [ "$(e2e_pane_flag alternate_on)" = 1 ] || e2e_fail "$what: the alternate screen was left"
    kill -0 "$pid" 2>/dev/null || e2e_fail "$what: the program is gone"
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    [ "$rss" -gt "$peak_rss" ] && peak_rss=$rss
    [ "$rss" -le "$rss_limit_kb" ] || e2e_fail "$what: the program holds $rss kB"
    [ $((SECONDS - started)) -le "$time_limit" ] || e2e_fail "$what: over $time_limit seconds so far"
    screens=$((screens + 1))
}

# Steps the move scroll bar one position and waits for its label (and the comment, if any).
step_to() {
    local label=$1 comment=${2:-}
    e2e_click "$right_arrow" "$move_row"
    e2e_wait_for "►$label" "$label"
    if [ -n "$comment" ]; then
        e2e_wait_for 'Annotation' "the annotation frame at $label"
        e2e_wait_for "$comment" "the comment at $label"
    fi
    expect_intact "$label"
}

# The next game, then back to its start position by the move scroll bar's keys.
next_game() {
    e2e_click "$right_arrow" "$game_row"
    E2E_TIMEOUT=30 e2e_wait_for "►Game $1 " "game $1"
    expect_intact "game $1 as it opens"
    e2e_click 1 "$move_row"
    e2e_keys Home
    e2e_wait_for '►White moves' "the start position of game $1"
}

e2e_wait_for '►Game 1 ' "game 1"
e2e_wait_for 'Event Hostile ←\[2J←\[H←\]0;HOSTILE-TITLE' "the escape sequences as glyphs"
e2e_wait_for '►White moves' "the start position"
expect_intact "game 1"
step_to '1\. e4' 'all bytes:'
step_to '1\.\.\. e5' 'escapes:←\[2J'
step_to '2\. Nf3' 'utf8:'
step_to '2\.\.\. Nc6'

next_game 2
e2e_wait_for 'White WWWWWWWWWW' "the 10 MiB tag"
expect_intact "game 2"
step_to '1\. d4' 'cccccccccccccccccccc'
step_to '1\.\.\. d5'
step_to '2\. c4' 'after the long one'

next_game 3
e2e_wait_for 'White Calm White' "the plain game"
expect_intact "game 3"
step_to '1\. c4' 'a quiet comment'
step_to '1\.\.\. e5'

e2e_keys C-x
e2e_expect_restored
[ "$(e2e_pane_flag pane_title)" = "$title_before" ] || e2e_fail "the pane title changed after the end"
[ -z "$(_e2e_tmux list-buffers)" ] || e2e_fail "a tmux buffer was made"
echo "hostile text: $screens screens intact in $((SECONDS - started)) s, peak VmRSS ${peak_rss} kB"
