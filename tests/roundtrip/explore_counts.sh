#!/usr/bin/env bash
# The opening explorer's counts on corpus files against an independent count made with chess.js.
# Usage: explore_counts.sh ANNOTRIX_TOOL CORPUS_DIR. Exits 77 (skipped) without the corpus or
# without node and chess.js (scripts/install-deps installs both).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$1
corpus=$2/pgn
[ -d "$corpus" ] || { echo "corpus not found at $corpus"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "node not found: run scripts/install-deps"; exit 77; }
[ -d "$here/node_modules/chess.js" ] || { echo "chess.js not installed: run scripts/install-deps"; exit 77; }
files=()
for name in Carlsen twic0920 calgames_05 4ncl_96-97_06 kasparov-deep-blue-1997 crafty06_01; do
  [ -f "$corpus/$name.pgn" ] && files+=("$corpus/$name.pgn")
done
[ ${#files[@]} -gt 0 ] || { echo "no games to count in $corpus"; exit 77; }
# The indexes are built in a cache of this run's own, never the user's.
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
XDG_CACHE_HOME=$cache node "$here/explore_counts.mjs" "$tool" "${files[@]}"
