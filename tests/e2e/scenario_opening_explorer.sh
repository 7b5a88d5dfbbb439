#!/usr/bin/env bash
# View > Opening Explorer on a corpus file: F7 builds the index into a cache of the scenario's
# own and lists the moves from the start position, most games first; a game reaching the
# position after 1. d4 is shown at that position from the games list; Back and Next step through
# the game with the lists following; Enter on a move plays it (the game is analysed from there)
# and the lists follow the new position; the index is left in the cache directory.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
export XDG_CACHE_HOME="$E2E_DIR/cache"

corpus=$(e2e_corpus_pgn Carlsen.pgn) || exit $?
pgn="$E2E_DIR/carlsen.pgn"
cp "$corpus/Carlsen.pgn" "$pgn"

e2e_start_with_file "$1" "$pgn"
e2e_wait_for '►White moves' "the start position"

e2e_keys F7
e2e_wait_for 'Opening Explorer' "the explorer"
e2e_wait_for '1860 games reached this position' "the count of the start position"
e2e_row 3 | grep -qE '^║ e4 +871  36%  39%  25%  2661  2015' || e2e_fail "the first row is not e4's: $(e2e_row 3)"
e2e_row 4 | grep -qE '^║ d4 +692 ' || e2e_fail "the second row is not d4's: $(e2e_row 4)"

# Closed, one step into game 1 (1. d4), and open again: the games that reached 1. d4.
e2e_keys Escape
e2e_wait_gone 'Opening Explorer'
e2e_click 11 11
e2e_wait_for '►1\. d4 ' "the first move"
e2e_keys F7
e2e_wait_for '692 games reached this position' "the count after 1. d4"
# The second game of the list is shown at that position.
second=$(e2e_row 14 | sed -E 's/^║ ([0-9]+) .*/\1/')
[[ "$second" =~ ^[0-9]+$ ]] || e2e_fail "no game number on the games list's second row: $(e2e_row 14)"
e2e_keys Tab Down Enter
e2e_wait_gone 'Opening Explorer'
e2e_wait_for "Game $second " "game $second"
e2e_wait_for '►1\. d4 ' "game $second at 1. d4"

# Back and Next step through the shown game and the lists follow.
e2e_keys F7
e2e_wait_for '692 games reached this position' "the explorer after 1. d4"
e2e_keys M-b
e2e_wait_for '1860 games reached this position' "the start position after Back"
e2e_keys M-n
e2e_wait_for '692 games reached this position' "1. d4 again after Next"

# Enter on the first move plays it: the game is analysed from here and the lists follow.
first_reply=$(e2e_row 3 | sed -E 's/^║ ([^ ]+) +([0-9]+) .*/\1 \2/')
read -r reply reply_games <<<"$first_reply"
e2e_keys Enter
e2e_wait_for "^║ $reply_games games? reached this position" "the count after 1... $reply"
e2e_keys Escape
e2e_wait_gone 'Opening Explorer'
e2e_wait_for "1\\.\\.\\. ?$reply|1\\. d4 $reply" "the move played on the board"

ls "$XDG_CACHE_HOME"/annotrix/explorer-*.idx >/dev/null 2>&1 || e2e_fail "no index in the cache directory"
e2e_keys C-x
e2e_expect_restored
echo "PASS"
