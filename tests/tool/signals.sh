#!/usr/bin/env bash
# annotrix-tool asked to end by a signal: a revision under way is finished, the temporary
# directory is removed, and the tool ends with 128 + the signal.
# Usage: signals.sh PATH-TO-annotrix-tool
set -u
tool=$1
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
no_leftovers() {
    local left
    left=$(ls -A "$TMPDIR")
    [ -z "$left" ] || fail "$1 left in the temporary directory: $left"
    rm -rf "${TMPDIR:?}"/*
}

# A game of 4,000 plies: its tree is far more output than a pipe holds.
{
    printf '[Event "Long"]\n[Result "*"]\n\n'
    for ((i = 1; i <= 2000; i += 2)); do
        printf '%d. Nf3 Nf6 %d. Ng1 Ng8 ' "$i" $((i + 1))
        ((i % 20 == 1)) && printf '\n'
    done
    printf '*\n'
} >"$work/long.pgn"

# Stopped while blocked writing to a pipe nobody reads.
mkfifo "$work/fifo"
exec 3<>"$work/fifo"
# With job control on, a job started in the background does not start with SIGINT and SIGQUIT
# ignored, as it would in a script.
set -m
for sig in TERM HUP INT QUIT USR1 ALRM; do
    "$tool" tree "$work/long.pgn" >"$work/fifo" 2>/dev/null &
    pid=$!
    sleep 0.5
    kill -s "$sig" "$pid"
    for ((tries = 0; tries < 50; tries++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -s KILL "$pid"
    wait "$pid"
    status=$?
    want=$((128 + $(kill -l "$sig")))
    [ "$status" = "$want" ] || fail "tree stopped by SIG$sig ended with $status, not $want"
    no_leftovers "tree stopped by SIG$sig"
done
exec 3>&-
set +m

# The reader of its output goes away.
"$tool" tree "$work/long.pgn" 2>/dev/null | head -c 1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 141 ] || fail "tree with its reader gone ended with $status, not 141"
no_leftovers "tree with its reader gone"

# SIGTERM during a revision, sent at one of its writes (in place, for a file with a second
# name) or at the flush of its new file (by rename): the revision is finished first.
if ! strace -o /dev/null true 2>/dev/null; then
    echo "strace cannot trace here: the revision cases are not run"
    [ "$failures" -eq 0 ] || exit 1
    exit 77
fi
# The leak checker of a sanitizer build cannot run under a tracer.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
printf '[Event "One"]\n[Result "*"]\n\n1. e4 e5 *\n\n[Event "Two"]\n[Result "*"]\n\n1. d4 {a comment} d5 *\n\n[Event "Three"]\n[Result "*"]\n\n1. c4 *\n' >"$work/original.pgn"
for way in in-place rename; do
    case "$way" in
        in-place) call=pwrite64 calls="1 2 3" ;;
        rename) call=fsync calls="1 2" ;;
    esac
    for when in $calls; do
        rm -f "$work"/games.* "$work/other.pgn"
        cp "$work/original.pgn" "$work/games.pgn"
        [ "$way" = in-place ] && ln "$work/games.pgn" "$work/other.pgn"
        strace -f -o /dev/null -e trace="$call" -e inject="$call:signal=TERM:when=$when" \
            "$tool" revise "$work/games.pgn" 2 2>/dev/null
        status=$?
        what="revise ($way) signalled at $call $when"
        [ "$status" = 143 ] || fail "$what ended with $status, not 143"
        cmp -s "$work/games.pgn" "$work/original.pgn" || fail "$what changed the file"
        [ "$way" = rename ] || cmp -s "$work/other.pgn" "$work/original.pgn" ||
            fail "$what changed the file's second name"
        for left in games.TMP games.BAK; do
            [ ! -e "$work/$left" ] || fail "$what left $left"
        done
        no_leftovers "$what"
    done
done

[ "$failures" -eq 0 ]
