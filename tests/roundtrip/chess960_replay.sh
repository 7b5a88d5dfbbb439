#!/usr/bin/env bash
# The Chess960 fixture: every move replayed and checked against stockfish in Chess960 mode
# (chess960_replay.mjs); every game revised unedited leaves the file byte for byte as it was;
# the file exported and read back stores the same positions.
# Usage: chess960_replay.sh ANNOTRIX_TOOL FILE.pgn. Exits 77 (skipped) without node or stockfish.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$1
original=$2
stockfish=${STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
command -v node >/dev/null 2>&1 || { echo "node not found: run scripts/install-deps"; exit 77; }
[ -x "$stockfish" ] || { echo "stockfish not found: run scripts/install-deps"; exit 77; }
node "$here/chess960_replay.mjs" "$tool" "$stockfish" "$original"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
copy="$scratch/games.pgn"
cp "$original" "$copy"
chmod u+w "$copy"
games=$("$tool" index "$copy" | awk -F'\t' '$1 == "games" { print $2 }')
for game in $(seq 1 "$games"); do
    # Without --anyway: a Chess960 score replays, so the revision needs no Yes.
    if ! "$tool" revise "$copy" "$game" 2>"$scratch/err"; then
        echo "FAIL: game $game: revise failed: $(cat "$scratch/err")"
        failures=$((failures + 1))
    elif ! cmp -s "$copy" "$original"; then
        echo "FAIL: game $game: the unedited revision changed the file"
        failures=$((failures + 1))
        cp "$original" "$copy"
    fi
done
"$tool" export "$original" "$scratch/exported.pgn"
if ! diff <("$tool" fens "$original") <("$tool" fens "$scratch/exported.pgn") >"$scratch/diff"; then
    echo "FAIL: the exported games store other positions:"
    head -5 "$scratch/diff"
    failures=$((failures + 1))
fi
echo "$games games revised and exported, $failures failures"
[ "$failures" -eq 0 ]
