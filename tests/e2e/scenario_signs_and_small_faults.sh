#!/usr/bin/env bash
# Annotation signs and the small faults mended with them: a click on a move with NAGs shows
# their signs in the moves frame's caption, and Publish Game writes the signs and each comment
# in one pair of braces; the readme's first PageDown turns a page; the Colors window names its
# sixteen colours apart; the Diagnostics window heads its columns.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

pgn="$E2E_DIR/signs.pgn"
printf '[Event "Signs"]\n[White "A"]\n[Black "B"]\n\n1. e4 $1 e5 $14 {Solid} 2. Nf3 $146 Nc6 *\n' >"$pgn"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$(realpath "$1")" "$pgn" >"$E2E_DIR/annotrix-with-file"
chmod +x "$E2E_DIR/annotrix-with-file"

e2e_start "$E2E_DIR/annotrix-with-file" xterm-256color
e2e_wait_for '^│1\. e4 \$1 e5 \$14 \{Solid\} 2\. Nf3 \$146 Nc6 \*' "the movetext as the file has it"
# "e5" is cells 10..11 of the first row of moves (screen row 14).
e2e_click 11 14
e2e_wait_for '┌ 1\.\.\. e5 ⩲ ' "the sign of \$14 in the caption"

# Publish Game into a text file: the signs, and the comment in one pair of braces.
out="$E2E_DIR/published.txt"
e2e_keys M-f
e2e_wait_for 'Publish Game' "the File menu"
e2e_keys p
e2e_wait_for 'Export to:' "the publishing file's box"
e2e_keys C-a
e2e_keys -l "$out"
e2e_keys Enter
e2e_wait_gone 'Export to:'
e2e_wait_main_window_caught_up
grep -q '^1\. e4 ! e5 ⩲ ' "$out" || e2e_fail "the published moves do not carry the signs: $(cat "$out")"
grep -q '^{Solid}' "$out" || e2e_fail "the comment is not in one pair of braces: $(cat "$out")"
grep -q '{{' "$out" && e2e_fail "a comment is in double braces"
grep -q 'Nf3 N Nc6' "$out" || e2e_fail "\$146 is not written as N"

# The readme: the first PageDown turns a whole page.
e2e_keys C-h
e2e_wait_for 'Close Help Window' "the readme"
first=$(e2e_row 2)
e2e_keys PageDown
for ((i = 0; i < 50; i++)); do [ "$(e2e_row 2)" != "$first" ] && break; sleep 0.1; done
e2e_capture | grep -qF -- "$first" && e2e_fail "the first PageDown kept the first line in view"
e2e_keys Escape
e2e_wait_gone 'Close Help Window'

# Colors: colour 7 is Light Gray, colour 15 White.
e2e_keys C-c
e2e_wait_for 'Light Gray' "colour 7's own name"
[ "$(e2e_capture | grep -c '( ) White  \|(•) White  ')" -le 1 ] || e2e_fail "two colours are called White"
e2e_keys Escape
e2e_wait_gone 'Save Changes'

# Diagnostics: the index under its column headings.
e2e_keys F10
e2e_keys Right Right Right
e2e_wait_for 'Diagnostics' "the Help menu"
diag_row=$(e2e_find_row 'Diagnostics')
diag_col=$(e2e_row "$diag_row" | sed 's/Diagnostics.*//' | wc -m)
e2e_click "$diag_col" "$diag_row"
e2e_wait_for 'Game +First byte +Lines' "the headings"
e2e_wait_for '^║ +1 +1 +5 ' "game 1 under them"
e2e_keys Escape
e2e_wait_gone 'Close Help Window'
e2e_keys C-x
e2e_expect_restored
