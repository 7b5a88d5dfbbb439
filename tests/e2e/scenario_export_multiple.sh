#!/usr/bin/env bash
# A multiple export of a corpus file by player: the file named on the command line, File >
# Export (Ctrl+E), Multiple... (Alt+M), the player ticked, typed and White Only chosen by mouse,
# Done (Alt+D), the export file typed, Export (Alt+E). The dialog stays open with the count of
# exported games on screen; the file holds exactly those games, and after Esc the main window
# still shows the game it showed before the export (game 1).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

corpus=${ANNOTRIX_CORPUS:-$(dirname "$0")/../../../shared/corpus}/pgn
if [ ! -f "$corpus/Carlsen.pgn" ]; then
    echo "skipped: corpus not found at $corpus"
    exit 77
fi
pgn="$E2E_DIR/Carlsen.pgn"
cp "$corpus/Carlsen.pgn" "$pgn"
out="$E2E_DIR/White-Carlsen.pgn"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$(realpath "$1")" "$pgn" >"$E2E_DIR/annotrix-with-file"
chmod +x "$E2E_DIR/annotrix-with-file"

# What the export must find: games whose White begins with "carlsen" (any case) and whose
# Black does not (a player found on both sides counts as Black).
expected=$(awk '
    function count() { if (seen && index(w, "CARLSEN") == 1 && index(b, "CARLSEN") != 1) n++ }
    /^\[Event / { count(); seen = 1; w = ""; b = "" }
    /^\[White "/ { w = toupper(substr($0, 9)) }
    /^\[Black "/ { b = toupper(substr($0, 9)) }
    END { count(); print n + 0 }' "$pgn")
[ "$expected" -gt 100 ] || e2e_fail "the corpus file has only $expected games by White Carlsen"

# Clicks the first cell of the first place where TEXT (plain text) stands on screen.
click_text() {
    local text=$1 rows row prefix
    mapfile -t rows < <(e2e_capture)
    for ((row = 0; row < ${#rows[@]}; row++)); do
        if [[ ${rows[row]} == *"$text"* ]]; then
            prefix=${rows[row]%%"$text"*}
            e2e_click "${#prefix}" "$row"
            return 0
        fi
    done
    e2e_fail "'$text' is not on screen"
}

e2e_start "$E2E_DIR/annotrix-with-file" xterm-256color
e2e_wait_for '►Game 1 ' "game 1"

e2e_keys C-e
e2e_wait_for 'Export Options' "the Export dialog"
e2e_keys M-m
e2e_wait_for 'Selection Criteria' "the Selection Criteria window"
click_text '[ ] Player:'
e2e_wait_for '\[X\] Player:' "the player criterion ticked"
e2e_keys Tab
e2e_keys -l 'carlsen'
e2e_wait_for 'Player: +carlsen' "the player name"
click_text '( ) White Only'
e2e_wait_for '\(•\) White Only' "White Only chosen"
e2e_keys M-d
e2e_wait_gone 'Selection Criteria'
e2e_wait_for '\[X\] Multiple' "the Multiple box ticked by Done"

# The export file: the box under "Export to:".
row=$(e2e_find_row 'Export to:')
e2e_click 20 $((row + 1))
e2e_keys -l "$out"
e2e_keys M-e
e2e_wait_for "^║ +$expected +\[X\] Multiple" "the count of $expected exported games"
e2e_capture | grep -q 'Export Options' || e2e_fail "the dialog closed after the export"

count=$(grep -c '^\[Event ' "$out")
[ "$count" = "$expected" ] || e2e_fail "the file holds $count games, expected $expected"
grep -q '^\[White "Carlsen' "$out" || e2e_fail "no game with White Carlsen in the file"
if awk '/^\[White "/ { if (index(toupper($0), "[WHITE \"CARLSEN") != 1) bad = 1 } END { exit !bad }' "$out"; then
    e2e_fail "a game without White Carlsen was exported"
fi

# The main window still shows the game it showed before: the export loads no game into it.
e2e_keys Escape
e2e_wait_gone 'Export Options'
e2e_wait_for '►Game 1 ' "game 1 still shown"

e2e_keys C-x
e2e_expect_restored
echo "PASS"
