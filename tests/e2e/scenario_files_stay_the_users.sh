#!/usr/bin/env bash
# The user's files stay as the user set them up:
# 1. a start refused for want of a terminal makes no settings directory or file;
# 2. a PGN file opened through a symbolic link, whose file also has a second name (a hard
#    link), is revised: the link stays a link, the second name sees the new game, nothing is
#    left beside either;
# 3. a settings file that is a FIFO neither holds up the start nor is replaced at Exit;
# 4. a terminate signal ends the program with status 143 and gives the terminal back.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
binary=$(realpath "$1")

# 1. Standard input is no terminal and the home directory is empty.
home="$E2E_DIR/empty-home"
mkdir -p "$home"
status=0
(cd "$E2E_DIR" && env -u XDG_CONFIG_HOME HOME="$home" "$binary" </dev/null 2>"$E2E_DIR/refused.err") || status=$?
[ "$status" = 1 ] || e2e_fail "a start without a terminal ended with $status"
grep -q 'not a terminal' "$E2E_DIR/refused.err" || e2e_fail "no message: $(cat "$E2E_DIR/refused.err")"
[ -z "$(ls -A "$home")" ] || e2e_fail "the refused start made files: $(find "$home")"

# 2. The revision through a link.
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
mkdir -p "$E2E_DIR/real"
real="$E2E_DIR/real/games.pgn"
printf '[Event "Linked"]\n[White "Alpha"]\n[Black "Beta"]\n[Result "*"]\n\n1. e4 e5 *\n\n[Event "Second"]\n[White "Gamma"]\n[Black "Delta"]\n[Result "*"]\n\n1. d4 *\n' >"$real"
ln "$real" "$E2E_DIR/second-name.pgn"
ln -s real/games.pgn "$E2E_DIR/link.pgn"
inode=$(stat -c %i "$real")
printf '#!/bin/sh\nexec "%s" "%s"\n' "$binary" "$E2E_DIR/link.pgn" >"$E2E_DIR/annotrix-with-link"
chmod +x "$E2E_DIR/annotrix-with-link"

e2e_start "$E2E_DIR/annotrix-with-link" xterm-256color
e2e_wait_for '►Game 1 ' "game 1"
e2e_wait_for 'White Alpha ' "the header of game 1"
white_row=$(e2e_find_row '│White Alpha')
e2e_click 33 "$white_row"
e2e_keys End BSpace BSpace BSpace BSpace BSpace
e2e_keys -l 'Omega'
e2e_wait_for 'White Omega ' "the new name"
e2e_keys C-r
e2e_wait_for 'Save all changes in this PGN file\?' "the question"
e2e_keys Enter
e2e_wait_gone 'Save all changes'
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    grep -q '^\[White "Omega"\]' "$real" && break
    sleep 0.1
done
grep -q '^\[White "Omega"\]' "$real" || e2e_fail "the file the link names does not hold the new name"
[ -L "$E2E_DIR/link.pgn" ] || e2e_fail "the link was replaced by a file"
[ "$(readlink "$E2E_DIR/link.pgn")" = real/games.pgn ] || e2e_fail "the link points elsewhere"
[ "$(stat -c %i "$real")" = "$inode" ] || e2e_fail "the file with two names is another file now"
cmp -s "$real" "$E2E_DIR/second-name.pgn" || e2e_fail "the second name does not see the revision"
grep -q '^\[White "Gamma"\]' "$real" || e2e_fail "game 2 was lost"
leftovers=$(ls "$E2E_DIR"/*.TMP "$E2E_DIR"/*.BAK "$E2E_DIR"/real/*.TMP "$E2E_DIR"/real/*.BAK 2>/dev/null || true)
[ -z "$leftovers" ] || e2e_fail "files left beside the PGN file: $leftovers"
e2e_keys C-x
e2e_expect_restored
e2e_stop

# 3. The settings file is a FIFO: the start goes on at once with a message.
export XDG_CONFIG_HOME="$E2E_DIR/xdg-fifo"
mkdir -p "$XDG_CONFIG_HOME/annotrix"
mkfifo "$XDG_CONFIG_HOME/annotrix/do-zeza.ini"
e2e_start "$binary" xterm-256color
e2e_wait_for 'Cannot read .*do-zeza\.ini' "the message about the settings file"
e2e_wait_for 'not a regular file' "the reason"
e2e_keys Enter
e2e_wait_for '^ R  N  B  Q  K  B  N  R' "the board"
e2e_keys C-x
e2e_wait_for 'so it is left as it is' "the note that it is kept"
e2e_keys Enter
e2e_expect_restored
[ -p "$XDG_CONFIG_HOME/annotrix/do-zeza.ini" ] || e2e_fail "the FIFO was replaced"
e2e_stop

# 4. SIGTERM while the window is shown.
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
e2e_start "$binary" xterm-256color
e2e_wait_for '^ R  N  B  Q  K  B  N  R' "the board"
shell=$(_e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')
program=$(pgrep -P "$shell" | head -1)
[ -n "$program" ] || e2e_fail "no program under the pane's shell"
kill -TERM "$program"
e2e_wait_for '^annotrix exited: ' "the program to end"
e2e_capture | grep -q '^annotrix exited: 143$' || e2e_fail "the program did not end with 143"
[ "$(e2e_pane_flag alternate_on)" = 0 ] || e2e_fail "the alternate screen is still on"
exit 0
