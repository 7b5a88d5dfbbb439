#!/usr/bin/env bash
# The program run from a read-only directory of its own (a copy of the binary and its
# readme.txt, mode 555) with a fresh XDG_CONFIG_HOME: it shows its board, takes a move, reads
# its readme from beside itself and on Exit writes do-zeza.ini under $XDG_CONFIG_HOME/annotrix.
# Then two copies started from that directory at the same time both work, and the first one
# ending leaves the other working. The directory is compared entry by entry before and after
# (root writes through mode 555).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
export TMPDIR="$E2E_DIR/run"
mkdir -p "$TMPDIR"
ini="$XDG_CONFIG_HOME/annotrix/do-zeza.ini"

prog="$E2E_DIR/prog"
mkdir -p "$prog"
cp "$1" "$prog/annotrix"
readme_dir=$(dirname "$(realpath "$1")")
[ -f "$readme_dir/readme.txt" ] && cp "$readme_dir/readme.txt" "$prog/"
chmod 555 "$prog"
# Writable again at the end, so that the clean-up can remove it also when not run as root.
trap 'chmod 755 "$prog" 2>/dev/null; _e2e_second_cleanup; _e2e_cleanup' EXIT
e2e_remember_tree "$prog"
# The shells (and so the programs) start in the program directory.
cd "$prog"

e2e_start "$prog/annotrix" xterm-256color
e2e_wait_for '^ R  N  B  Q  K  B  N  R' "the board"
# 1. e4 by mouse: e2 is row 7, e4 row 5, the e-file cells 12..14.
e2e_click 13 7
e2e_click 13 5
e2e_wait_for '^│1\. e4 ' "the move 1. e4"
if [ -f "$prog/readme.txt" ]; then
    e2e_keys C-h
    e2e_wait_for "$(head -1 "$prog/readme.txt" | cut -c1-30)" "the readme from the program directory"
    e2e_keys Escape
    e2e_wait_gone "$(head -1 "$prog/readme.txt" | cut -c1-30)"
fi
e2e_keys C-v
e2e_wait_for '^ ♜  ♞' "figurines"
e2e_expect_tree_unchanged "while the program runs"
exit_x=$(($(e2e_row 0 | grep -bo 'Exit' | head -1 | cut -d: -f1) + 1))
e2e_click "$exit_x" 0
e2e_expect_restored
[ -f "$ini" ] || e2e_fail "no do-zeza.ini under $XDG_CONFIG_HOME/annotrix"
grep -q $'^FIGURINE=1\r$' "$ini" || e2e_fail "do-zeza.ini does not hold the setting made: $(cat -A "$ini")"
e2e_expect_tree_unchanged "after Exit"
e2e_stop

# Two copies at the same time from the read-only directory.
e2e_start "$prog/annotrix" xterm-256color
e2e_wait_for '^ ♜  ♞  ♝  ♛  ♚  ♝  ♞  ♜' "the first copy's board"
e2e_start_second "$prog/annotrix"
e2e_second_wait_for '^ ♜  ♞  ♝  ♛  ♚  ♝  ♞  ♜' "the second copy's board"
e2e_click 13 7
e2e_click 13 5
e2e_wait_for '^│1\. e4 ' "1. e4 in the first copy"
e2e_second_keys C-v
e2e_second_wait_for '^ R  N  B  Q  K  B  N  R' "letters in the second copy"
e2e_wait_for '^ ♜  ♞  ♝  ♛  ♚  ♝  ♞  ♜' "figurines still in the first copy"
e2e_expect_tree_unchanged "with two copies running"

# The first copy ends; the second goes on.
e2e_keys C-x
e2e_expect_restored
e2e_second_keys C-n
e2e_second_keys C-v
e2e_second_wait_for '^ ♜  ♞  ♝  ♛  ♚  ♝  ♞  ♜' "figurines again in the second copy"
e2e_second_keys C-x
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ -s "$E2E_DIR/second.status" ] && break
    sleep 0.1
done
[ "$(cat "$E2E_DIR/second.status" 2>/dev/null)" = 0 ] || e2e_fail "the second copy did not exit with 0"
e2e_expect_tree_unchanged "after both copies ended"
[ -z "$(find "$TMPDIR" -mindepth 1 -maxdepth 1)" ] || e2e_fail "working files left in $TMPDIR"
echo "PASS"
