#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, then the installed programs run from there: the
# version, a perft count, and in tmux the main window with Help > Readme, which can only come
# from PREFIX/share/annotrix (there is none beside the binary and none in the settings
# directory). Nothing in the prefix may change while the program runs or when it exits; its
# settings go to $XDG_CONFIG_HOME. The prefix stays writable, as /usr is for root, so only the
# program's own choice keeps it untouched.
# Usage: installed_program.sh BUILD-DIR VERSION
. "$(dirname "$0")/../e2e/lib.sh"
build=$1 version=$2
expected_files=$(dirname "$0")/expected_files.txt
prefix="$E2E_DIR/prefix"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
export TMPDIR="$E2E_DIR/run"
mkdir -p "$TMPDIR"

cmake --install "$build" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_DIR/install.log")"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(sort "$expected_files")" ] ||
    e2e_fail "installed files differ from the expected: $(diff <(sort "$expected_files") <(echo "$installed"))"
cmp -s "$prefix/share/annotrix/readme.txt" "$(dirname "$0")/../../readme.txt" ||
    e2e_fail "the installed readme is not the project's readme.txt"

e2e_remember_tree "$prefix"

# The shells (and so the program) start in the prefix's bin directory, as if typed there.
cd "$prefix/bin"
[ "$("$prefix/bin/annotrix" --version)" = "Annotrix $version" ] ||
    e2e_fail "annotrix --version printed '$("$prefix/bin/annotrix" --version)'"
start='rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'
[ "$("$prefix/bin/annotrix-tool" perft "$start" 3)" = 8902 ] ||
    e2e_fail "the installed annotrix-tool perft did not count 8902 nodes"
e2e_expect_tree_unchanged "by --version or perft"

first_line=$(head -1 "$prefix/share/annotrix/readme.txt" | cut -c1-30)
e2e_start "$prefix/bin/annotrix" xterm-256color
e2e_wait_for '^ R  N  B  Q  K  B  N  R' "the board"
e2e_keys C-h
e2e_wait_for "$first_line" "the readme from share/annotrix"
e2e_wait_for 'Close Help Window' "the readme window's button"
e2e_keys Escape
e2e_wait_gone "$first_line"
e2e_keys C-v
e2e_wait_for '^ ♜  ♞' "figurines"
e2e_expect_tree_unchanged "while the program runs"
e2e_keys C-x
e2e_expect_restored
ini="$XDG_CONFIG_HOME/annotrix/do-zeza.ini"
[ -f "$ini" ] || e2e_fail "no do-zeza.ini under \$XDG_CONFIG_HOME/annotrix"
grep -q $'^FIGURINE=1\r$' "$ini" || e2e_fail "do-zeza.ini does not hold the setting made: $(cat -A "$ini")"
e2e_expect_tree_unchanged "after Exit"
[ -z "$(find "$TMPDIR" -mindepth 1 -maxdepth 1)" ] || e2e_fail "working files left in $TMPDIR"
echo "PASS"
