#!/usr/bin/env bash
# annotrix-tool annotate with stockfish to a node count: two runs (with different numbers of
# engines) give the same bytes, the program reads every game and variation back without an
# error, and chess.js reads every game and plays every move of every variation.
# Usage: annotate_stockfish.sh PATH-TO-annotrix-tool CORPUS-DIR. Exits 77 (skipped) without
# stockfish, the corpus, or node and chess.js.
set -u
tool=$1
corpus=$2/pgn
here=$(cd "$(dirname "$0")" && pwd)
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || { echo "stockfish not installed"; exit 77; }
[ -d "$corpus" ] || { echo "corpus not found at $corpus"; exit 77; }
command -v node >/dev/null 2>&1 && [ -d "$here/../roundtrip/node_modules/chess.js" ] ||
    { echo "node or chess.js not installed: run scripts/install-deps"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Games with comments, NAGs, variations, set-up positions and promotions.
for name in kasparov-deep-blue-1997 notnil-0005-lichess-study notnil-0014-fen-setups pychess-promotion; do
    input=$corpus/$name.pgn
    [ -f "$input" ] || continue
    "$tool" annotate "$input" "$work/$name-1.pgn" --nodes 3000 --engines 1 --engine "$stockfish" 2>"$work/err" ||
        fail "$name: $(tail -n 1 "$work/err")"
    "$tool" annotate "$input" "$work/$name-2.pgn" --nodes 3000 --engines 4 --engine "$stockfish" 2>"$work/err" ||
        fail "$name: $(tail -n 1 "$work/err")"
    cmp -s "$work/$name-1.pgn" "$work/$name-2.pgn" || fail "$name: two runs differ"
    grep -q '\[%eval ' "$work/$name-1.pgn" || fail "$name: no evaluation written"
    # Every variation the program reads back plays (tree prints "error" for one that does not).
    if "$tool" tree "$work/$name-1.pgn" | grep -q $'\terror\t'; then
        fail "$name: a variation does not play: $("$tool" tree "$work/$name-1.pgn" | grep -m 1 $'\terror\t')"
    fi
    node "$here/../roundtrip/annotated_read_back.mjs" "$input" "$work/$name-1.pgn" || fail "$name: chess.js"
    node "$here/../roundtrip/tree_positions.mjs" "$tool" "$work/$name-1.pgn" >"$work/tree" || fail "$name: $(cat "$work/tree")"
done
[ "$failures" = 0 ] && echo "annotate with stockfish: byte-identical runs, every game and variation reads back"
exit $((failures > 0))
