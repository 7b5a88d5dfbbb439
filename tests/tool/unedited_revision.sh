#!/usr/bin/env bash
# A game revised unedited leaves its file byte for byte as it was: for every corpus file, the
# first, the middle and the last game are revised in turn with annotrix-tool revise (which
# writes the game as the program's File > Revise does) and the file is compared with the
# original after each. Usage: unedited_revision.sh PATH-TO-annotrix-tool. Exits 77 (skipped)
# without the corpus.
set -u
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
corpus=${ANNOTRIX_CORPUS:-$here/../../../shared/corpus}
if [ ! -d "$corpus/pgn" ]; then
    echo "PGN corpus not found at $corpus: skipped"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
files=0
for original in "$corpus"/pgn/*.pgn; do
    name=$(basename "$original")
    copy="$scratch/$name"
    cp "$original" "$copy"
    chmod u+w "$copy"
    games=$("$tool" index "$copy" 2>/dev/null | awk -F'\t' '$1 == "games" { print $2 }')
    if [ -z "$games" ] || [ "$games" -eq 0 ]; then continue; fi
    files=$((files + 1))
    for game in 1 $(( (games + 1) / 2 )) "$games"; do
        # A score that does not replay is written anyway, as a Yes to the program's question.
        if ! "$tool" revise "$copy" "$game" --anyway 2>"$scratch/err"; then
            echo "FAIL: $name game $game: revise failed: $(cat "$scratch/err")"
            failures=$((failures + 1))
            continue
        fi
        if ! cmp -s "$copy" "$original"; then
            echo "FAIL: $name game $game: the unedited revision changed the file"
            cmp "$copy" "$original" | head -1
            failures=$((failures + 1))
            cp "$original" "$copy"
        fi
    done
done
echo "$files files, $failures failures"
[ "$files" -gt 0 ] && [ "$failures" -eq 0 ]
