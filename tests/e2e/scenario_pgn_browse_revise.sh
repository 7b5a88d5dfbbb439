#!/usr/bin/env bash
# A PGN file named on the command line: game 1 is shown in PGN mode; the move scroll bar steps
# by mouse and keys, a comment appears in the annotation frame, the game scroll bar moves from
# game to game; then a header field is changed and Revise PGN File writes it into the file,
# changing that tag's line and no other byte of the file.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

# The corpus directory ctest passes in ANNOTRIX_CORPUS; run by hand, the one beside the checkout.
if [ -n "${ANNOTRIX_CORPUS:-}" ]; then
    corpus=$ANNOTRIX_CORPUS/pgn
else
    corpus=$(dirname "$0")/../../../shared/corpus/pgn
fi
if [ ! -f "$corpus/crafty06_01.pgn" ]; then
    echo "skipped: corpus not found at $corpus"
    exit 77
fi
pgn="$E2E_DIR/crafty.pgn"
cp "$corpus/crafty06_01.pgn" "$pgn"
chmod u+w "$pgn"
cp "$pgn" "$E2E_DIR/original.pgn"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$(realpath "$1")" "$pgn" >"$E2E_DIR/annotrix-with-file"
chmod +x "$E2E_DIR/annotrix-with-file"

# Rows of the PGN viewer controls: game scroll bar and its label, move scroll bar and its label.
game_row=10
move_row=11
right_arrow=11

e2e_start "$E2E_DIR/annotrix-with-file" xterm-256color
e2e_wait_for "Moves from $pgn" "the PGN moves frame"
e2e_wait_for '►Game 1 ' "game 1"
e2e_wait_for 'White crafty ' "the header of game 1"
e2e_wait_for '►White moves' "the start position"
e2e_wait_for '^│1\. d4 b5 2\. e4 Bb7' "the movetext"

# The move scroll bar by mouse: one step at a time.
e2e_click "$right_arrow" "$move_row"
e2e_wait_for '►1\. d4 ' "the first move"
e2e_row 7 | grep -q '^ P  P  P     P  P  P  P ' || e2e_fail "the d-pawn did not leave d2"
e2e_row 5 | grep -q '^          P ' || e2e_fail "the d-pawn is not on d4"
e2e_click "$right_arrow" "$move_row"
e2e_wait_for '►1\.\.\. b5' "Black's first move"

# By keys (the scroll bar has the focus after the click): the last position has a comment.
e2e_keys End
e2e_wait_for '►63\.\.\. Rf8' "the last move"
e2e_wait_for 'Annotation' "the annotation frame"
e2e_wait_for '│Game drawn by mutual agreement' "the comment"
e2e_keys Left
e2e_wait_for '►63\. Rb3' "one step back"
e2e_wait_gone '│Game drawn by mutual agreement'

# The game scroll bar. The mail lines after game 1 are a game of their own, with no tags:
# its replay reports the error in boxes.
e2e_click "$right_arrow" "$game_row"
e2e_wait_for 'Error designating rank of square' "the square message of game 2"
e2e_keys Enter
e2e_wait_for 'Error in game score near' "the game-score message of game 2"
e2e_keys Enter
e2e_wait_gone 'Error in game score near'
e2e_wait_for '►Game 2 ' "game 2"
e2e_wait_for '^│.for <crafty@localhost>' "the text of game 2"
e2e_keys Left
e2e_wait_for '►Game 1 ' "game 1 again"
e2e_wait_for 'White crafty ' "the header of game 1"

# Change White and revise the file.
white_row=$(e2e_find_row '│White crafty')
e2e_click 33 "$white_row"
e2e_keys End BSpace BSpace BSpace BSpace BSpace BSpace
e2e_keys -l 'Tester'
e2e_wait_for 'White Tester ' "the new name"
e2e_keys C-r
e2e_wait_for 'Save all changes in this PGN file\?' "the question"
e2e_keys Enter
e2e_wait_gone 'Save all changes'
e2e_wait_for '►Game 1 ' "game 1 shown again"

for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    grep -q '^\[White "Tester"\]' "$pgn" && break
    sleep 0.1
done
grep -q '^\[White "Tester"\]' "$pgn" || e2e_fail "the file does not hold the new name"
grep -q '^\[White "crafty"\]' "$pgn" && e2e_fail "the old name is still in the file"
# Exactly the edited tag's line changed: every other byte of the file is as it was.
cmp -s <(sed 's/^\[White "crafty"\]$/[White "Tester"]/' "$E2E_DIR/original.pgn") "$pgn" ||
    e2e_fail "the revision changed more than the White tag's line"
ls "$E2E_DIR"/crafty.TMP "$E2E_DIR"/crafty.BAK >/dev/null 2>&1 && e2e_fail "a .TMP or .BAK file was left"

e2e_keys C-x
e2e_expect_restored
