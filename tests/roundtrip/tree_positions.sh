#!/usr/bin/env bash
# Every move of the corpus's annotated games, variations included, against chess.js.
# Usage: tree_positions.sh ANNOTRIX_TOOL CORPUS_DIR. Exits 77 (skipped) without the corpus or
# without node and chess.js (scripts/install-deps installs both).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$1
corpus=$2/pgn
[ -d "$corpus" ] || { echo "corpus not found at $corpus"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "node not found: run scripts/install-deps"; exit 77; }
[ -d "$here/node_modules/chess.js" ] || { echo "chess.js not installed: run scripts/install-deps"; exit 77; }
files=()
for name in calgames_05 4ncl_96-97_06 notnil-0005-lichess-study notnil-0014-fen-setups \
            Little_16 crafty06_01 break_pgn_0_8_1_a kasparov-deep-blue-1997 \
            nepomniachtchi-liren-game1 pychess-promotion stockfish-learning; do
  [ -f "$corpus/$name.pgn" ] && files+=("$corpus/$name.pgn")
done
[ ${#files[@]} -gt 0 ] || { echo "no annotated games in $corpus"; exit 77; }
node "$here/tree_positions.mjs" "$tool" "${files[@]}"
