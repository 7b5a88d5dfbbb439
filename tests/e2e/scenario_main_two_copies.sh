#!/usr/bin/env bash
# Two copies started alongside: each gets its own private directory for its working files,
# both show and use their board, the second ending does not disturb the first, and each
# removes only its own directory.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
export TMPDIR="$E2E_DIR/run"
mkdir -p "$TMPDIR"

private_dirs() { find "$TMPDIR" -mindepth 1 -maxdepth 1 -type d | wc -l; }
wait_private_dirs() {
    local want=$1 i
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        [ "$(private_dirs)" -eq "$want" ] && return 0
        sleep 0.1
    done
    e2e_fail "$(private_dirs) private directories, expected $want"
}

e2e_start "$1" xterm-256color
e2e_wait_for '^ R  N  B  Q  K  B  N  R' "the first copy's board"
wait_private_dirs 1

e2e_start_second "$1"
e2e_second_wait_for '^ R  N  B  Q  K  B  N  R' "the second copy's board"
wait_private_dirs 2
# Each copy's position store lies in its own directory.
[ "$(find "$TMPDIR" -name do-zeza.tmp | wc -l)" -eq 2 ] || e2e_fail "the copies do not have a store each"

# The second copy works on its own and ends.
e2e_second_keys C-v
e2e_second_wait_for '^ ♜  ♞' "figurines in the second copy"
e2e_wait_for '^ R  N  B  Q  K  B  N  R' "letters still in the first copy"
e2e_second_keys C-x
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ -s "$E2E_DIR/second.status" ] && break
    sleep 0.1
done
[ "$(cat "$E2E_DIR/second.status" 2>/dev/null)" = 0 ] || e2e_fail "the second copy did not exit with 0"
wait_private_dirs 1
[ "$(find "$TMPDIR" -name do-zeza.tmp | wc -l)" -eq 1 ] || e2e_fail "the first copy's store is gone"

# The first copy still answers: New Game, the View menu, then Exit.
e2e_keys C-n
e2e_keys C-v
e2e_wait_for '^ ♜  ♞' "figurines in the first copy"
e2e_keys C-x
e2e_expect_restored
wait_private_dirs 0
