#!/usr/bin/env bash
# The diagram of the shown position exported by keys alone, with no file open: File > Export
# (Ctrl+E), Diagram Only (Alt+D), Tab into the diagram kinds and an arrow to the one wanted,
# the header unticked (Alt+H), File (Alt+F) and Tab to the name box, the name typed, Export
# (Alt+E). First the text board, then the Forsyth string of the same position into a second
# file (the remembered name replaced by Home, Shift+End and typing). Each file holds exactly
# the diagram with CR LF line ends (Forsyth is the piece-placement field alone), and the
# program goes on running until Ctrl+X.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

board="$E2E_DIR/out/board.txt"
fen="$E2E_DIR/out/fen.txt"
mkdir -p "$E2E_DIR/out"

e2e_start "$1" xterm-256color
e2e_wait_for 'Cancel Move +White moves' "the main window"

# The text board.
e2e_keys C-e
e2e_wait_for 'Export Options' "the Export dialog"
e2e_keys M-d
e2e_wait_for '^║\(•\) Diagram Only: \(•\) Forsyth  \( \) Text ' "Diagram Only chosen"
e2e_keys Tab Right
e2e_wait_for '^║\(•\) Diagram Only: \( \) Forsyth  \(•\) Text ' "the text board chosen"
e2e_keys M-h
e2e_wait_for '^║\[ \] Add Game Header\?' "the header unticked"
e2e_keys M-f Tab
e2e_keys -l "$board"
e2e_wait_for "^║\(•\) File  $board " "the export file name"
e2e_keys M-e
e2e_wait_gone 'Export Options'
e2e_wait_for 'Cancel Move +White moves' "the main window after the export"
[ -f "$board" ] || e2e_fail "no file at $board"

expected_board() {
    local sep='+--+--+--+--+--+--+--+--+' row
    for row in '|BR|BN|BB|BQ|BK|BB|BN|BR|' '|BP|BP|BP|BP|BP|BP|BP|BP|' \
        '|  |  |  |  |  |  |  |  |' '|  |  |  |  |  |  |  |  |' \
        '|  |  |  |  |  |  |  |  |' '|  |  |  |  |  |  |  |  |' \
        '|WP|WP|WP|WP|WP|WP|WP|WP|' '|WR|WN|WB|WQ|WK|WB|WN|WR|'; do
        printf '%s\r\n%s\r\n' "$sep" "$row"
    done
    printf '%s\r\n' "$sep"
}
# The board's 17 lines come first, each ended by CR LF; only empty lines may follow.
head -c "$(expected_board | wc -c)" "$board" | cmp -s - <(expected_board) ||
    e2e_fail "the text board file differs: $(od -c "$board" | head -20)"
rest=$(tail -c +"$(($(expected_board | wc -c) + 1))" "$board" | od -An -c | tr -d ' \n')
case $rest in *[!\\rn]*) e2e_fail "the text board file goes on after the board: $rest" ;; esac
[ "$(tr -cd '\n' <"$board" | wc -c)" = "$(grep -c $'\r$' "$board")" ] ||
    e2e_fail "a line of the text board file does not end with CR LF"

# The Forsyth string, into a second file: Home and Shift+End select the remembered name.
e2e_keys C-e
e2e_wait_for 'Export Options' "the Export dialog again"
e2e_wait_for "^║\(•\) File  $board " "the remembered export file"
e2e_keys M-d Tab Left
e2e_wait_for '^║\(•\) Diagram Only: \(•\) Forsyth  \( \) Text ' "Forsyth chosen"
e2e_keys M-f Tab Home S-End
e2e_keys -l "$fen"
e2e_wait_for "^║\(•\) File  $fen " "the second export file name"
e2e_keys M-e
e2e_wait_gone 'Export Options'
[ -f "$fen" ] || e2e_fail "no file at $fen"
first=$(head -1 "$fen")
[ "$first" = $'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\r' ] ||
    e2e_fail "the Forsyth file starts with '$(printf '%s' "$first" | od -An -c)'"
[ "$(grep -cv '^\r$' "$fen")" = 1 ] || e2e_fail "the Forsyth file holds more than the string: $(cat -A "$fen")"
[ "$(tr -cd '\n' <"$fen" | wc -c)" = "$(grep -c $'\r$' "$fen")" ] ||
    e2e_fail "a line of the Forsyth file does not end with CR LF"
# The first file is left as it was.
head -c "$(expected_board | wc -c)" "$board" | cmp -s - <(expected_board) ||
    e2e_fail "the text board file changed"

# Still running: the board answers a menu shortcut, then Ctrl+X ends the program cleanly.
e2e_keys C-v
e2e_wait_for '^ ♜  ♞  ♝' "figurines after the exports"
e2e_keys C-x
e2e_expect_restored
echo "PASS"
