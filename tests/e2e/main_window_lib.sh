# Helpers for the main-window scenarios, on top of lib.sh (source lib.sh first).

# The board's rows on screen: rank 8 is row 1, rank 1 row 8 (row 0 is the menu bar).
E2E_RANK8_ROW=1
E2E_RANK1_ROW=8

# Prints the text colour code (the SGR 30..37 / 90..97 number) in force at the first
# piece of row N, read from that one row captured with its attributes.
e2e_row_first_piece_fg() {
    local line
    line=$(_e2e_tmux capture-pane -p -e -S "$1" -E "$1" -t "$E2E_SESSION")
    # Everything before the blank that precedes the first piece, then the last fg code in it.
    local prefix
    prefix=$(printf '%s' "$line" | sed -E 's/ [A-Z♚♛♜♝♞♟].*//')
    printf '%s' "$prefix" | grep -oE $'\e\\[(3[0-7]|9[0-7])m' | tail -1 | tr -dc '0-9'
    echo
}

# Row number (0-based) of the first screen row matching an extended regular expression.
e2e_find_row() {
    local n
    n=$(e2e_capture | grep -nE -- "$1" | head -1 | cut -d: -f1)
    [ -n "$n" ] || e2e_fail "no row matches $1"
    echo $((n - 1))
}

# A second copy of the program in an 80x25 session of its own tmux server (a second server:
# a second session on the first one would share its window-size setting).
# e2e_start_second BINARY: runs it; its exit status goes to $E2E_DIR/second.status.
E2E_SECOND_SOCKET="${E2E_SOCKET}-second"
_e2e_second_tmux() { tmux -L "$E2E_SECOND_SOCKET" "$@"; }
_e2e_second_cleanup() { _e2e_second_tmux kill-server >/dev/null 2>&1 || true; }
trap '_e2e_second_cleanup; _e2e_cleanup' EXIT
e2e_start_second() {
    _e2e_second_tmux -f /dev/null new-session -d -s second -x 80 -y 25 \
        "env TERM=xterm-256color HOME='$E2E_DIR' '$1'; echo \$? >'$E2E_DIR/second.status'; sleep 60"
    _e2e_second_tmux set-option -t second status off >/dev/null
}
e2e_second_capture() { _e2e_second_tmux capture-pane -p -t second; }
e2e_second_keys() { _e2e_second_tmux send-keys -t second "$@"; }
e2e_second_wait_for() {
    local pattern=$1 what=${2:-$1} i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        e2e_second_capture | grep -Eq -- "$pattern" && return 0
        sleep 0.1
    done
    echo "---- second copy ----" >&2
    e2e_second_capture >&2 || true
    e2e_fail "second copy: timed out waiting for $what"
}

# The corpus's PGN folder: the one ctest passes in ANNOTRIX_CORPUS, run by hand the one beside
# the checkout. Without FILE in it the scenario is skipped (exit 77).
e2e_corpus_pgn() {
    local dir
    if [ -n "${ANNOTRIX_CORPUS:-}" ]; then dir=$ANNOTRIX_CORPUS/pgn; else dir=$(dirname "$0")/../../../shared/corpus/pgn; fi
    if [ ! -f "$dir/$1" ]; then
        echo "skipped: corpus not found at $dir" >&2
        exit 77
    fi
    echo "$dir"
}

# Starts BINARY with FILE on its command line (through a small wrapper, as e2e_start runs a
# program without arguments), in an xterm pane.
e2e_start_with_file() {
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$(realpath "$1")" "$2" >"$E2E_DIR/annotrix-with-file"
    chmod +x "$E2E_DIR/annotrix-with-file"
    e2e_start "$E2E_DIR/annotrix-with-file" xterm-256color
}

# Waits until the main window has handled every key and click sent before: events are taken in
# order, so the File menu opened after them shows only once they are done. The menu is closed
# again. A check that something did not happen (a file not written) follows this.
e2e_wait_main_window_caught_up() {
    e2e_keys M-f
    e2e_wait_for 'Revise PGN File' "the File menu"
    e2e_keys Escape
    e2e_wait_gone 'Revise PGN File'
}
