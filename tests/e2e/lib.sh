# End-to-end helpers: run the real annotrix binary in a detached 80x25 tmux pane, send keys and
# mouse clicks, read the screen back. Source from a scenario:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_start "$1" xterm-256color       # binary, pane TERM (default: tmux's own, "screen")
#   e2e_wait_row 0 '  File'             # waits until row 0 starts with the text
#   e2e_keys F10 Enter                  # tmux key names
#   e2e_click 2 0                       # 0-based cell, in the pane's mouse encoding
#   e2e_expect_restored                 # program ended, shell back, terminal as before
#
# Every session runs on its own tmux server (a private socket), so scenarios run in parallel
# and never touch a user's tmux; the server is killed when the scenario exits, pass or fail.

set -euo pipefail
export LC_ALL=C.UTF-8
unset TMUX

E2E_SOCKET="annotrix-e2e-$$-${RANDOM}"
E2E_SESSION="e2e"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/annotrix-e2e.XXXXXX")
E2E_MOUSE=x10
E2E_TIMEOUT=${E2E_TIMEOUT:-20}  # seconds to wait for an expected screen (slow CI machines too)

_e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

_e2e_cleanup() {
    _e2e_tmux kill-server >/dev/null 2>&1 || true
    rm -rf "$E2E_DIR" 2>/dev/null || true
}
trap _e2e_cleanup EXIT

# Ends the current session (its tmux server) so that another e2e_start can follow.
e2e_stop() {
    _e2e_tmux kill-server >/dev/null 2>&1 || true
    E2E_SOCKET="annotrix-e2e-$$-${RANDOM}-${SECONDS}"
    E2E_MOUSE=x10
}

# Prints the screen and a message, then fails the scenario.
e2e_fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    e2e_capture >&2 || true
    echo "----------------" >&2
    exit 1
}

# Starts BINARY [TERM] in an interactive shell of an 80x25 pane and waits until it runs.
# A TERM starting with "xterm" gets SGR mouse reports, any other the X10 encoding (what the
# terminfo entries of tmux's own TERM values ask for).
e2e_start() {
    local binary=$1 term=${2:-}
    [ -x "$binary" ] || { echo "FAIL: no binary at '$binary'" >&2; exit 1; }
    command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
    local envterm=""
    if [ -n "$term" ]; then
        envterm="TERM=$term"
        case $term in xterm*) E2E_MOUSE=sgr ;; esac
    fi
    _e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
        "env $envterm PS1='\$ ' HOME='$E2E_DIR' bash --norc --noprofile -i"
    _e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
    _e2e_tmux set-option -g window-size manual >/dev/null 2>&1 || true
    e2e_wait_for '^\$' "the shell prompt"
    # Remember the terminal modes, run the program, then record how it ended.
    _e2e_tmux send-keys -t "$E2E_SESSION" -l \
        "clear; stty -g >'$E2E_DIR/stty.before'; '$binary'; echo \"annotrix exited: \$?\"; stty -g >'$E2E_DIR/stty.after'"
    _e2e_tmux send-keys -t "$E2E_SESSION" Enter
    local i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        [ "$(e2e_pane_flag alternate_on)" = 1 ] && return 0
        sleep 0.1
    done
    e2e_fail "the program did not take over the screen"
}

# Prints a pane format variable (alternate_on, mouse_any_flag, mouse_sgr_flag, cursor_flag…).
e2e_pane_flag() { _e2e_tmux display-message -p -t "$E2E_SESSION" "#{$1}"; }

# Sends tmux key names (Enter, Escape, F10, C-x, M-f, Up, or plain text).
e2e_keys() { _e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# Sends raw bytes given as hex (1b 5b 41).
e2e_bytes() { _e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }

# Sends the bytes of a string literally; \e and other printf escapes are expanded.
e2e_literal() {
    local s
    s=$(printf '%b' "$1")
    e2e_bytes $(printf '%s' "$s" | od -An -tx1 -v)
}

# Mouse press and release of BUTTON (0 left, 1 middle, 2 right) at the 0-based cell X Y, in the
# encoding of the pane's terminal type. Both reports go in one write, as a terminal sends a
# quick click, so a program that ends on the press does not leave the release to the shell.
e2e_click() {
    local x=$1 y=$2 button=${3:-0}
    e2e_bytes $(_e2e_mouse_hex "$x" "$y" "$button" M) $(_e2e_mouse_hex "$x" "$y" "$button" m)
}
e2e_mouse_press() { e2e_bytes $(_e2e_mouse_hex "$1" "$2" "${3:-0}" M); }
e2e_mouse_release() { e2e_bytes $(_e2e_mouse_hex "$1" "$2" "${3:-0}" m); }
# Motion with BUTTON held, to cell X Y.
e2e_mouse_drag() { e2e_bytes $(_e2e_mouse_hex "$1" "$2" $((32 + ${3:-0})) M); }
_e2e_mouse_hex() {
    local x=$1 y=$2 button=$3 kind=$4
    if [ "$E2E_MOUSE" = sgr ]; then
        printf '\e[<%d;%d;%d%s' "$button" $((x + 1)) $((y + 1)) "$kind" | od -An -tx1 -v
    else
        local code=$button
        [ "$kind" = m ] && code=$((3 | (button & ~3)))
        printf '1b 5b 4d %02x %02x %02x' $((32 + code)) $((33 + x)) $((33 + y))
    fi
}

# Changes the pane's size.
e2e_resize() { _e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

# Prints the pane, one line per row.
e2e_capture() { _e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Prints row N (0-based) without trailing blanks.
e2e_row() {
    local rows
    mapfile -t rows < <(e2e_capture)
    local row=${rows[$1]:-}
    printf '%s\n' "${row%"${row##*[! ]}"}"
}

# Waits until the screen matches an extended regular expression (grep -E, any line).
e2e_wait_for() {
    local pattern=$1 what=${2:-$1} i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        e2e_capture | grep -Eq -- "$pattern" && return 0
        sleep 0.1
    done
    e2e_fail "timed out waiting for $what"
}

# Waits until the program has read every key and click sent to it: the pane's terminal holds no
# unread input (FIONREAD on it is 0). What the program does with input it reads follows at
# once, so a check that a key typed now did nothing comes after this, not after a pause.
e2e_wait_input_read() {
    local tty i waiting
    tty=$(e2e_pane_flag pane_tty)
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        waiting=$(perl -MFcntl -e 'sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die "$!\n";
            my $n = pack("i", 0); ioctl($t, 0x541B, $n) or die "$!\n"; print unpack("i", $n);' "$tty") ||
            e2e_fail "cannot look at the input waiting on $tty"
        [ "$waiting" = 0 ] && return 0
        sleep 0.1
    done
    e2e_fail "the program did not read the input sent to it"
}

# Waits until the screen no longer matches the pattern.
e2e_wait_gone() {
    local pattern=$1 i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        e2e_capture | grep -Eq -- "$pattern" || return 0
        sleep 0.1
    done
    e2e_fail "still on screen: $pattern"
}

# Waits until row N, without trailing blanks, is exactly TEXT.
e2e_wait_row() {
    local n=$1 text=$2 i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        [ "$(e2e_row "$n")" = "$text" ] && return 0
        sleep 0.1
    done
    e2e_fail "row $n is '$(e2e_row "$n")', expected '$text'"
}

# Remembers every entry of DIR (path, type, mode, size, modification time), for
# e2e_expect_tree_unchanged. Root writes through any mode, so a read-only mode alone would
# prove nothing about what a program wrote.
e2e_remember_tree() {
    E2E_TREE=$1
    E2E_TREE_BEFORE=$(_e2e_tree_listing)
}
# Fails unless the remembered directory is as it was; WHEN says at which moment it is checked.
e2e_expect_tree_unchanged() {
    local now
    now=$(_e2e_tree_listing)
    [ "$now" = "$E2E_TREE_BEFORE" ] ||
        e2e_fail "$E2E_TREE changed $1: $(diff <(echo "$E2E_TREE_BEFORE") <(echo "$now"))"
}
_e2e_tree_listing() { find "$E2E_TREE" -printf '%p %y %m %s %T@\n' | sort; }

# Checks that the program ended normally and gave the terminal back: its exit status line is
# on the shell's screen, the normal screen is back, mouse reporting is off, the cursor shows,
# and the terminal modes are those from before the start.
e2e_expect_restored() {
    e2e_wait_for '^annotrix exited: ' "the program to end"
    e2e_capture | grep -q '^annotrix exited: 0$' || e2e_fail "the program did not exit with 0"
    local i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        [ -s "$E2E_DIR/stty.after" ] && break
        sleep 0.1
    done
    [ "$(e2e_pane_flag alternate_on)" = 0 ] || e2e_fail "the alternate screen is still on"
    [ "$(e2e_pane_flag mouse_any_flag)" = 0 ] || e2e_fail "mouse reporting is still on"
    [ "$(e2e_pane_flag mouse_button_flag)" = 0 ] || e2e_fail "button-event mouse mode is still on"
    [ "$(e2e_pane_flag mouse_sgr_flag)" = 0 ] || e2e_fail "SGR mouse mode is still on"
    [ "$(e2e_pane_flag cursor_flag)" = 1 ] || e2e_fail "the cursor is still hidden"
    cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
        e2e_fail "terminal modes changed: $(cat "$E2E_DIR/stty.before") -> $(cat "$E2E_DIR/stty.after")"
    # The shell answers again.
    e2e_keys -l 'echo shell-is-back'
    e2e_keys Enter
    e2e_wait_for '^shell-is-back$' "the shell to answer"
}
