#!/usr/bin/env bash
# The round trips of tests/roundtrip/roundtrip.mjs over the corpus.
# Usage: run.sh PATH-TO-annotrix-tool. Exits 77 (skipped) without the corpus or chess.js.
set -u
here=$(cd "$(dirname "$0")" && pwd)
corpus=${ANNOTRIX_CORPUS:-$here/../../../shared/corpus}
if [ ! -d "$corpus/pgn" ]; then
    echo "PGN corpus not found at $corpus: round trips skipped"
    exit 77
fi
if ! command -v node >/dev/null || [ ! -d "$here/node_modules/chess.js" ]; then
    echo "node or chess.js is missing (scripts/install-deps installs both): round trips skipped"
    exit 77
fi
exec node "$here/roundtrip.mjs" "$1" "$corpus/pgn"
