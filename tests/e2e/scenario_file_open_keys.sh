#!/usr/bin/env bash
# File > Open PGN File (Ctrl+O) by keys alone, started with no file. First the full path of a
# corpus file is typed into the name box (longer than the box: it scrolls) and Enter accepts
# it; then, with a second file copied beside it, Ctrl+O opens the dialog in that directory,
# Alt+F reaches the file list, Down twice picks the second file and Enter opens it. Each time
# the moves frame names the file and the header shows the first game's players.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

corpus=${ANNOTRIX_CORPUS:-$(dirname "$0")/../../../shared/corpus}/pgn
first=kasparov-deep-blue-1997.pgn
second=molinari-bordais-1979.pgn
if [ ! -f "$corpus/$first" ] || [ ! -f "$corpus/$second" ]; then
    echo "skipped: corpus not found at $corpus"
    exit 77
fi
games="$E2E_DIR/games"
mkdir -p "$games"
cp "$corpus/$first" "$games/"

# The players of a file's first game, from its tags.
tag() { grep -m1 "^\[$1 \"" "$2" | sed -E 's/^\[[A-Za-z]+ "(.*)"\].*/\1/'; }
# A fixed string as an extended regular expression.
ere() { printf '%s' "$1" | sed -E 's/[][\.*^$(){}+?|/]/\\&/g'; }
expect_opened() {
    local path=$1 white black
    white=$(tag White "$path")
    black=$(tag Black "$path")
    [ -n "$white" ] && [ -n "$black" ] || e2e_fail "no White/Black tags in $path"
    e2e_wait_for "^┌ Moves from $(ere "$path") ─" "\"Moves from $path\""
    e2e_wait_gone 'File Open'
    e2e_wait_for "^ .*│White $(ere "$white") " "White $white in the header"
    e2e_wait_for "^ .*│Black $(ere "$black") " "Black $black in the header"
    e2e_wait_for '►Game 1 ' "game 1 in the viewer controls"
}

e2e_start "$1" xterm-256color
e2e_wait_for 'Cancel Move +White moves' "the main window"
e2e_capture | grep -q 'Moves from' && e2e_fail "a file is open at the start"

# The full path typed into the name box, Enter.
e2e_keys C-o
e2e_wait_for '═ File Open ═' "the File Open dialog"
e2e_wait_for '║ File Name:\*\.pgn ' "the pattern in the name box"
e2e_keys -l "$games/$first"
e2e_wait_for "║ File Name:[^ ]*$(ere "${first: -12}") " "the typed name's end in the box"
e2e_keys Enter
expect_opened "$games/$first"

# The lists: the dialog opens in the file's directory; the second file is the list's second.
cp "$corpus/$second" "$games/"
e2e_keys C-o
e2e_wait_for '═ File Open ═' "the File Open dialog again"
e2e_wait_for "^.*║ $(ere "$games") +OK " "the dialog in the directory of the open file"
e2e_keys M-f Down Down
e2e_wait_for "║ File Name:$(ere "${second:0:23}")" "the second file picked in the list"
e2e_keys Enter
expect_opened "$games/$second"

e2e_keys C-x
e2e_expect_restored
echo "PASS"
