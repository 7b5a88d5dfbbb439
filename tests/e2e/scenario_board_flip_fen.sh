#!/usr/bin/env bash
# The flipped board in a real terminal: Ctrl+T puts Black at the bottom and clicks on the
# squares as drawn enter 1. e4; the last move's squares take the highlight colour. Ctrl+K
# copies the position's FEN (OSC 52 into tmux's buffer); in setup, Ctrl+P opens the Paste FEN
# box, the terminal pastes a FEN into it and the board is set up from it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

# The program starts once tmux takes clipboard sequences from programs.
cat >"$E2E_DIR/annotrix-osc52" <<SCRIPT
#!/bin/sh
tmux -L '$E2E_SOCKET' set-option -s set-clipboard on
exec '$(realpath "$1")'
SCRIPT
chmod +x "$E2E_DIR/annotrix-osc52"

# Waits until the board's part (the first 24 cells) of row N is TEXT.
wait_board_row() {
    local n=$1 text=$2 i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        [ "$(e2e_row "$n" | cut -c1-24)" = "$text" ] && return 0
        sleep 0.1
    done
    e2e_fail "board row $n is '$(e2e_row "$n" | cut -c1-24)', expected '$text'"
}

e2e_start "$E2E_DIR/annotrix-osc52" xterm-256color
e2e_wait_for 'Cancel Move +White moves' "the move label"
e2e_keys C-t
wait_board_row 1 ' R  N  B  K  Q  B  N  R '
e2e_wait_for '^ P  P  P  P  P  P  P  P' "White's pawns on the second row"
# On the flipped board e2 is on screen row 2, cells 9..11; e4 on row 4.
e2e_click 10 2
e2e_click 10 4
e2e_wait_for '1\. e4' "1. e4 entered by clicks on the flipped board"
e2e_row 4 | cut -c10-12 | grep -Eq '^[ []P[] ]$' || e2e_fail "the pawn is not drawn on e4"
# The squares of the last move are drawn in yellow (colour 14, bright yellow background).
e2e_screen_colours() { _e2e_tmux capture-pane -e -p -t "$E2E_SESSION"; }
e2e_screen_colours | sed -n 5p | grep -q $'\e\\[[0-9;]*10[3]m' ||
    e2e_fail "e4 is not marked: $(e2e_screen_colours | sed -n 5p | cat -v)"

e2e_keys C-k
e2e_wait_for '^FEN on the clipboard' "the copy message under the board"
for ((i = 0; i < 50; i++)); do
    [ -n "$(_e2e_tmux list-buffers 2>/dev/null)" ] && break
    sleep 0.1
done
[ "$(_e2e_tmux show-buffer)" = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1" ] ||
    e2e_fail "the clipboard holds '$(_e2e_tmux show-buffer)'"

# Back to White below, then setup: the terminal pastes a FEN into the Paste FEN box.
e2e_keys C-t
wait_board_row 1 ' R  N  B  Q  K  B  N  R '
e2e_keys C-s
e2e_wait_for 'Are you sure you want to enter setup\?' "the setup question"
e2e_keys Enter
e2e_wait_for 'Paste FEN' "the Paste FEN button"
e2e_keys C-p
e2e_wait_for 'FEN of the position to set up:' "the Paste FEN box"
_e2e_tmux set-buffer -b fen '4k3/8/8/8/8/8/8/4K2R w K - 0 1'
_e2e_tmux paste-buffer -b fen -t "$E2E_SESSION"
e2e_keys Enter
wait_board_row 8 '             K        R '
wait_board_row 1 '             K          '
e2e_wait_for '\[X\] White can castle king.s side' "White's castling right taken from the FEN"
e2e_keys C-x
e2e_expect_restored
