#!/usr/bin/env bash
# File > Game List on a generated file of 1.5 million games: the list opens at once on the
# shown game, End reaches the last game at once, PageDown turns a page, a typed name jumps to
# that player's game, and Enter shows the game chosen in the main window.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

games=1500000
pgn="$E2E_DIR/many.pgn"
awk -v games="$games" 'BEGIN {
    for (n = 1; n <= games; n++) {
        white = (n == 60000) ? "Zanzibar, Quentin" : "Player " n
        printf "[Event \"Gen %d\"]\n[White \"%s\"]\n[Black \"Rival %d\"]\n[Result \"*\"]\n\n1. e4 e5 *\n\n", n, white, n
    }
}' >"$pgn"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$(realpath "$1")" "$pgn" >"$E2E_DIR/annotrix-with-file"
chmod +x "$E2E_DIR/annotrix-with-file"

E2E_TIMEOUT=120 e2e_start "$E2E_DIR/annotrix-with-file" xterm-256color
E2E_TIMEOUT=120 e2e_wait_for '►Game 1 ' "game 1 of the indexed file"

# "At once": each screen below must come within a few seconds, however many games there are.
timed() {
    local pattern=$1 what=$2 started=$SECONDS
    E2E_TIMEOUT=5 e2e_wait_for "$pattern" "$what"
    [ $((SECONDS - started)) -le 5 ] || e2e_fail "$what took $((SECONDS - started)) s"
}
e2e_keys C-g
timed '║Game +White +Black +Result +Date +Event +ECO Moves║' "the list's headings"
timed '║ +1 Player 1 +Rival 1 ' "game 1 in the list"
e2e_keys End
timed '║ +1500000 Player 1500000 +Rival 1500000 ' "the last game"
e2e_keys Home PageDown
timed '║ +19 Player 19 +Rival 19 ' "the second page"
e2e_keys -l 'Zanz'
E2E_TIMEOUT=60 e2e_wait_for '║ +60000 Zanzibar, Que' "the typed player's game"
e2e_keys Enter
E2E_TIMEOUT=20 e2e_wait_for '►Game 60000' "the chosen game shown"
e2e_wait_for 'Zanzibar, Quentin' "its header"
e2e_keys C-x
e2e_expect_restored
