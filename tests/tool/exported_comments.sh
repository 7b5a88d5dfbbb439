#!/usr/bin/env bash
# Games whose brace comments span lines, exported with annotrix-tool export (twice into one
# file), read back as the same games: the index finds each game twice and no other, and every
# position of every copy is the original's. Usage: exported_comments.sh PATH-TO-annotrix-tool
set -u
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
fixture=$here/../fixtures/comments_across_lines.pgn
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$tool" export "$fixture" "$scratch/out.pgn" >/dev/null || exit 1
"$tool" export "$fixture" "$scratch/out.pgn" >/dev/null || exit 1

games=$("$tool" index "$fixture" | awk -F'\t' '$1 == "games" { print $2 }')
exported=$("$tool" index "$scratch/out.pgn" | awk -F'\t' '$1 == "games" { print $2 }')
if [ "$exported" != $((2 * games)) ]; then
    echo "FAIL: $games games exported twice read back as $exported"
    exit 1
fi
# The positions of game N of the export are those of game N (and N - games) of the fixture.
# The export closes the comment left open at the end of the fixture, which so loses its note.
open_comment='A comment is not closed'
"$tool" fens "$fixture" | grep -v "$open_comment" >"$scratch/original"
"$tool" fens "$scratch/out.pgn" | grep -v "$open_comment" |
    awk -F'\t' -v n="$games" 'BEGIN { OFS = "\t" } { if ($1 > n) $1 -= n; print }' >"$scratch/exported"
cat "$scratch/original" "$scratch/original" | sort -s -n -k1,1 >"$scratch/expected"
sort -s -n -k1,1 "$scratch/exported" >"$scratch/got"
if ! cmp -s "$scratch/expected" "$scratch/got"; then
    echo "FAIL: the exported games do not replay as the original ones"
    diff "$scratch/expected" "$scratch/got" | head -20
    exit 1
fi
echo "$games games exported twice, read back as written"
