#!/usr/bin/env bash
# View > Opening Explorer on a corpus file: F7 builds the index into a cache of the scenario's
# own and opens the explorer as a panel over the header's place, listing the moves from the
# start position, most games first. The window stays live under it: the move scroll bar steps
# through the game and the panel follows; a game of its games list is shown at that position
# with the panel still open; its Back and Next step; Enter on a move plays it (the game is
# analysed from there) and the panel follows; Esc closes it and the header is back; the index
# is left in the cache directory.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
export XDG_CACHE_HOME="$E2E_DIR/cache"

corpus=$(e2e_corpus_pgn Carlsen.pgn) || exit $?
pgn="$E2E_DIR/carlsen.pgn"
cp "$corpus/Carlsen.pgn" "$pgn"

# The panel's rows on screen: the first move, the second game, the buttons.
first_move_row=3
second_game_row=8
buttons_row=11

e2e_start_with_file "$1" "$pgn"
e2e_wait_for '►White moves' "the start position"

e2e_keys F7
e2e_wait_for 'Opening Explorer' "the explorer"
e2e_wait_for '│1860 games, 1-200' "the count of the start position"
e2e_row $first_move_row | grep -qE '│e4 +871  36%  39%  25%  2661  2015' ||
    e2e_fail "the first row is not e4's: $(e2e_row $first_move_row)"
e2e_row 4 | grep -qE '│d4 +692 ' || e2e_fail "the second row is not d4's: $(e2e_row 4)"
# The board, the viewer controls and the moves box stay on the screen.
e2e_row 1 | grep -q '^ R  N  B  Q  K  B  N  R' || e2e_fail "the board is covered: $(e2e_row 1)"
e2e_wait_for '^┌ Moves from ' "the moves box beside the panel"

# The move scroll bar's right arrow steps into game 1 (1. d4); the panel follows at once.
e2e_click 11 11
e2e_wait_for '►1\. d4 ' "the first move"
e2e_wait_for '│692 games, 1-200' "the count after 1. d4"
# The second game of the list is shown at that position; the panel stays open.
second=$(e2e_row $second_game_row | sed -E 's/.*│([0-9]+) .*/\1/')
[[ "$second" =~ ^[0-9]+$ ]] || e2e_fail "no game number on the games list's second row: $(e2e_row $second_game_row)"
e2e_click 40 $second_game_row
e2e_keys Enter
e2e_wait_for "Game $second " "game $second"
e2e_wait_for '►1\. d4 ' "game $second at 1. d4"
e2e_wait_for '│692 games, 1-200' "the explorer after game $second"

# Back and Next of the panel step through the shown game and the lists follow.
e2e_click 29 $buttons_row
e2e_wait_for '│1860 games, 1-200' "the start position after Back"
e2e_click 36 $buttons_row
e2e_wait_for '│692 games, 1-200' "1. d4 again after Next"

# Enter on the first move plays it: the game is analysed from here and the panel follows.
first_reply=$(e2e_row $first_move_row | sed -E 's/.*│([^ ]+) +([0-9]+) .*/\1 \2/')
read -r reply reply_games <<<"$first_reply"
e2e_click 40 $first_move_row
e2e_keys Enter
e2e_wait_for "│$reply_games games?(, |  )" "the count after 1... $reply"
e2e_wait_for "1\\.\\.\\. ?$reply|1\\. d4 $reply" "the move played on the board"

# Esc in the panel closes it; the header is back.
e2e_keys Escape
e2e_wait_gone 'Opening Explorer'
e2e_wait_for 'Header Information' "the header again"

ls "$XDG_CACHE_HOME"/annotrix/explorer-*.idx >/dev/null 2>&1 || e2e_fail "no index in the cache directory"
e2e_keys C-x
e2e_expect_restored
echo "PASS"
