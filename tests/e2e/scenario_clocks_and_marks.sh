#!/usr/bin/env bash
# A game as servers write it, with clocks, evaluations and marks in its comments: stepping
# through it shows both clocks and the evaluation on the moves frame's border, a comment of
# commands only shows no Annotation frame (the header stays), the %csl squares are coloured,
# a comment with text shows the text alone; revising the unedited game leaves the file as it was.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

pgn="$E2E_DIR/server.pgn"
cat >"$pgn" <<'EOF'
[Event "Rated blitz game"]
[Site "https://example.org/abcd1234"]
[White "A"]
[Black "B"]
[Result "*"]

1. e4 { [%eval 0.17] [%clk 0:03:00] } 1... e5 { [%clk 0:02:58] [%csl Ga4] }
2. Nf3 { Develops. [%eval #3] [%clk 0:02:55] } 2... Nc6 *
EOF
cp "$pgn" "$E2E_DIR/original.pgn"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$(realpath "$1")" "$pgn" >"$E2E_DIR/annotrix-with-file"
chmod +x "$E2E_DIR/annotrix-with-file"

move_row=11
right_arrow=11

e2e_start "$E2E_DIR/annotrix-with-file" xterm-256color
e2e_wait_for '►Game 1 ' "game 1"
e2e_click "$right_arrow" "$move_row"
e2e_wait_for 'White 0:03:00  Eval \+0\.17 ┐$' "White's clock and the evaluation on the moves frame"
e2e_wait_for '┌ Header Information' "the header, with no Annotation frame over it"
e2e_click "$right_arrow" "$move_row"
e2e_wait_for 'White 0:03:00  Black 0:02:58 ┐$' "both clocks"
# a4 (row 5, cells 0..2) in the marks' green: bright green background, 102.
_e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | sed -n 6p | grep -q $'^\e\\[[0-9;]*102m' ||
    e2e_fail "a4 is not marked green: $(_e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | sed -n 6p | cat -v)"
e2e_click "$right_arrow" "$move_row"
e2e_wait_for 'Black 0:02:58  Eval #3 ┐$' "the mate evaluation"
e2e_wait_for '┌ Annotation' "the Annotation frame"
e2e_wait_for '│Develops\. +' "the comment's text without its commands"
# The moves box shows the file's text as it stands; the Annotation frame (rows 1..11 from
# column 25) shows no command.
e2e_capture | sed -n 2,12p | cut -c26- | grep -q '%' && e2e_fail "a command is shown in the Annotation frame"

e2e_keys C-r
e2e_wait_for 'Save all changes in this PGN file\?' "the question"
e2e_keys Enter
e2e_wait_gone 'Save all changes'
e2e_wait_for '►Game 1 ' "game 1 shown again"
cmp "$E2E_DIR/original.pgn" "$pgn" >&2 || e2e_fail "the revised file is not byte for byte the old one"
e2e_keys C-x
e2e_expect_restored
