#!/usr/bin/env bash
# annotrix-tool annotate with the scripted stand-in engine: an uninterrupted run, then runs
# killed with SIGKILL at random moments and resumed (--resume), which must end with the same
# bytes; SIGTERM ends a run cleanly with whole games only; an engine that dies mid-game is
# said and the games before it stay written; the input is never written as the output.
# Usage: annotate_resume.sh PATH-TO-annotrix-tool PGN-FILE
set -u
tool=$1
input=$2
here=$(cd "$(dirname "$0")" && pwd)
fake=$here/../engine/fake_uci_engine.sh
[ -f "$input" ] || { echo "$input not found"; exit 77; }
work=$(mktemp -d)
export TMPDIR=$work  # the temporary directories of killed runs go with this one
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Scores that swing from ply to ply, so that marks are made; the stand-in needs a little time
# for each search, which leaves moments to kill the run in.
for p in $(seq 0 400); do echo "$p cp $(( (p * 137) % 460 - 230 ))"; done >"$work/script"
engine="$fake scores /dev/null $work/script"
games=$(grep -c '^\[Event ' "$input")

"$tool" annotate "$input" "$work/whole.pgn" --nodes 100 --engines 3 --engine "$engine" 2>"$work/err" ||
    fail "the uninterrupted run failed: $(tail -n 1 "$work/err")"
[ "$(grep -c '^\[Event ' "$work/whole.pgn")" = "$games" ] || fail "the uninterrupted run did not write $games games"
grep -q '\[%eval ' "$work/whole.pgn" && grep -q ' \$[246] ' "$work/whole.pgn" || fail "no evaluations or marks written"
"$tool" fens "$work/whole.pgn" >/dev/null || fail "the annotated file does not read back"

for round in 1 2 3 4 5; do
    rm -f "$work/out.pgn"
    for attempt in $(seq 1 40); do
        "$tool" annotate "$input" "$work/out.pgn" --nodes 100 --engines 3 --engine "$engine" --resume \
            2>/dev/null &
        pid=$!
        sleep "0.$(( RANDOM % 9 + 1 ))"
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null && break
    done
    "$tool" annotate "$input" "$work/out.pgn" --nodes 100 --engines 3 --engine "$engine" --resume 2>"$work/err" ||
        fail "round $round: the last resume failed: $(tail -n 1 "$work/err")"
    cmp -s "$work/whole.pgn" "$work/out.pgn" || fail "round $round: the resumed output differs"
done

# A kill in the middle of writing a game leaves any prefix of the output: cut it anywhere (also
# just after a game's header and the blank line after it) and resume.
size=$(stat -c %s "$work/whole.pgn")
gap=$(grep -b -m 2 '^$' "$work/whole.pgn" | tail -n 1 | cut -d: -f1)
for cut in 1 "$gap" $((gap + 1)) $((size / 3)) $((size / 2)) $((size - 1)) $((RANDOM % size)) $((RANDOM % size)); do
    head -c "$cut" "$work/whole.pgn" >"$work/out.pgn"
    "$tool" annotate "$input" "$work/out.pgn" --nodes 100 --engines 2 --engine "$engine" --resume 2>"$work/err" ||
        fail "resume after a cut at byte $cut failed: $(tail -n 1 "$work/err")"
    cmp -s "$work/whole.pgn" "$work/out.pgn" || fail "the output resumed after a cut at byte $cut differs"
done

# SIGTERM: a clean stop, whole games only, and a resume finishes the same file.
rm -f "$work/out.pgn"
"$tool" annotate "$input" "$work/out.pgn" --nodes 100 --engines 2 --engine "$engine" 2>"$work/err" &
pid=$!
sleep 0.5
kill -TERM "$pid"
wait "$pid"
status=$?
if [ "$status" = 143 ]; then  # 128 + SIGTERM
    grep -q 'stopped; .* games written' "$work/err" || fail "SIGTERM: no closing line"
    # A stop before the first game is finished writes none, and leaves no file behind.
    if [ -f "$work/out.pgn" ]; then
        written=$(grep -c '^\[Event ' "$work/out.pgn" || true)
        [ "$(head -c "$(stat -c %s "$work/out.pgn")" "$work/whole.pgn" | cmp -s - "$work/out.pgn" && echo y)" = y ] ||
            fail "SIGTERM: the $written games written are not the first of the whole run"
    else
        grep -q 'stopped; 0 games written' "$work/err" || fail "SIGTERM: no file, yet games were written"
    fi
elif [ "$status" != 0 ]; then
    fail "SIGTERM: status $status"
fi
"$tool" annotate "$input" "$work/out.pgn" --nodes 100 --engine "$engine" --resume 2>/dev/null || fail "resume after SIGTERM failed"
cmp -s "$work/whole.pgn" "$work/out.pgn" || fail "the output resumed after SIGTERM differs"

# An engine that dies in the third game (its ninth position): one clear line, two games kept.
printf '8 die\n' >"$work/die"
{
    printf '[Event "a"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n[Event "b"]\n\n1. d4 d5 2. c4 e6 *\n\n'
    printf '[Event "c"]\n\n1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 *\n'
} >"$work/three.pgn"
"$tool" annotate "$work/three.pgn" "$work/dead.pgn" --nodes 100 --engines 1 \
    --engine "$fake scores /dev/null $work/die" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "a dying engine gives status $status"
grep -q '^annotrix-tool: game 3: The engine ended unexpectedly.$' "$work/err" ||
    fail "a dying engine is not said: $(tail -n 1 "$work/err")"
[ "$(grep -c '^\[Event ' "$work/dead.pgn")" = 2 ] && grep -q '^1. d4 {\[%eval' "$work/dead.pgn" ||
    fail "the two games before the engine died are not written whole"

# The input given as the output (by its name or a link) is refused and left as it was; an
# engine that cannot be started leaves no output file.
cp "$input" "$work/self.pgn"
ln -s "$work/self.pgn" "$work/link.pgn"
for out in self.pgn link.pgn; do
    "$tool" annotate "$work/self.pgn" "$work/$out" --resume --nodes 100 --engine "$engine" 2>"$work/err" &&
        fail "the input as the output ($out) is not refused"
    grep -q 'is the input file; nothing written$' "$work/err" || fail "the input as output: $(cat "$work/err")"
    cmp -s "$input" "$work/self.pgn" || fail "the input given as the output ($out) was changed"
done
"$tool" annotate "$input" "$work/none.pgn" --nodes 100 --engine "$work/no-such-engine" 2>/dev/null &&
    fail "a missing engine is not said"
[ -e "$work/none.pgn" ] && fail "a missing engine left an output file"

[ "$failures" = 0 ] && echo "annotate: kill -9 and resume, SIGTERM, a dying engine: all as they should be"
exit $((failures > 0))
