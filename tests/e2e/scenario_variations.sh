#!/usr/bin/env bash
# An annotated game's side lines: a click on a move of a variation shows its position, Ctrl+Down
# enters the variation one deeper (two deep), Ctrl+Up comes back; a click on a variation move
# with a comment shows the comment, and Ctrl+Up returns to the main line.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

corpus=$(e2e_corpus_pgn calgames_05.pgn) || exit 77
pgn="$E2E_DIR/calgames.pgn"
cp "$corpus/calgames_05.pgn" "$pgn"
e2e_start_with_file "$1" "$pgn"
e2e_wait_for '►White moves' "the start position"
e2e_wait_for '^│1\. e4 {C21: Danish Gambit} 1\.\.\. e5 2\. d4 d5 3\. Nf3 \$146 \(3\. exd5 exd4' "the movetext"

# "exd4" of the first variation: column 66 of the first row of moves (screen row 14).
e2e_click 66 14
e2e_wait_for '►3\.\.\. exd4 ' "the variation's second move"
e2e_wait_for '3\.\.\. exd4 \(variation 1 of 4, depth 1\)' "the place of the move"
e2e_row 5 | grep -q '^          P ' || e2e_fail "no pawn on d4"

# Two deep: the variation of 4. Nf3.
e2e_keys C-Down
e2e_wait_for '►4\. Bd3 ' "the nested variation"
e2e_wait_for '4\. Bd3 \(variation 1 of 1, depth 2\)' "depth 2"
e2e_row 6 | grep -q '^          B ' || e2e_fail "the bishop is not on d3"

# Back to where it left, then a move of the first variation with a comment.
e2e_keys C-Up
e2e_wait_for '►3\.\.\. exd4 ' "back in the first variation"
# The first row of moves is wider than the box: its last "(" wraps onto screen row 15, so the
# line with "8. Nbd2 Nbd7" is row 16.
e2e_click 60 16
e2e_wait_for '►8\.\.\. Nbd7 ' "the variation's last move"
# The movetext holds the comment too: it is looked for in the annotation frame's rows.
e2e_wait_for '┌ Annotation' "the annotation frame"
e2e_row 3 | grep -q '│1/2-1/2 Shtyrenkov,V-Kiriakov,P/Orel 1997' || e2e_fail "the comment is not in the annotation frame"

# Back to the main line: the position after 2... d5.
e2e_keys C-Up
e2e_wait_for '►2\.\.\. d5 ' "the main line"
e2e_wait_for 'Moves from ' "the moves frame's own caption"
e2e_row 4 | grep -q '^          P  P ' || e2e_fail "the main-line pawns are not on d5 and e5"

e2e_keys C-x
e2e_expect_restored
