#!/usr/bin/env bash
# annotrix-tool on bad input: one clear line on standard error, a non-zero status, no crash,
# nothing on standard output. Usage: bad_input.sh PATH-TO-annotrix-tool
set -u
tool=$1
start='rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'
failures=0

# expect STATUS ARGS...: the tool exits with STATUS, prints one line on stderr, none on stdout.
expect() {
    local want=$1
    shift
    local out err status
    local errfile
    errfile=$(mktemp)
    out=$(timeout 10 "$tool" "$@" 2>"$errfile") && status=0 || status=$?
    err=$(cat "$errfile")
    rm -f "$errfile"
    if [ "$status" != "$want" ] || [ -n "$out" ] || [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] ||
       [ -z "$err" ]; then
        echo "FAIL: annotrix-tool $* -> status $status, stdout '$out', stderr '$err'"
        failures=$((failures + 1))
    fi
}

expect 2 perft
expect 2 perft garbage 2
expect 2 perft '8/8/8/8/8/8/8/8 w - - 0 1' 2
expect 2 perft 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1' 2
expect 2 perft "$start" -1
expect 2 perft "$start" 13
expect 2 perft "$start" 99999999999
expect 2 perft "$start" abc
expect 2 perft 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1' 2
expect 2 perft '4k3/8/8/8/8/8/8/4K2r b - - 0 1' 2
expect 1 index /nonexistent/file.pgn
expect 1 fens /nonexistent/file.pgn
expect 1 tree /nonexistent/file.pgn
expect 2 tree
expect 2 explore
expect 1 explore /nonexistent/file.pgn
expect 2 explore /nonexistent/file.pgn garbage
expect 2 explore /nonexistent/file.pgn '8/8/8/8/8/8/8/8 w - - 0 1'
expect 2 tree /nonexistent/file.pgn 0
expect 2 revise
expect 2 revise /nonexistent/file.pgn x
expect 2 revise /nonexistent/file.pgn 1 --force
expect 1 revise /nonexistent/file.pgn 1
expect 2 export /nonexistent/file.pgn
expect 1 export /nonexistent/file.pgn out.pgn

# A game whose score does not replay is not written without --anyway; a directory is no
# export file. Neither changes anything.
scratch=$(mktemp -d)
printf '[Event "E"]\n\n1. e4 Ke7 2. Kxe8 *\n' >"$scratch/broken.pgn"
cp "$scratch/broken.pgn" "$scratch/before.pgn"
expect 1 revise "$scratch/broken.pgn" 1
expect 2 revise "$scratch/broken.pgn" 2
mkdir "$scratch/dir.pgn"
expect 1 export "$scratch/broken.pgn" "$scratch/dir.pgn"
cmp -s "$scratch/broken.pgn" "$scratch/before.pgn" || { echo "FAIL: a refused revision changed the file"; failures=$((failures + 1)); }
"$tool" revise "$scratch/broken.pgn" 1 --anyway 2>/dev/null || { echo "FAIL: revise --anyway"; failures=$((failures + 1)); }
# Written anyway, and unedited: the file keeps every byte.
cmp -s "$scratch/broken.pgn" "$scratch/before.pgn" || { echo "FAIL: revise --anyway changed an unedited game"; failures=$((failures + 1)); }
rm -rf "$scratch"

# And the good case still answers, so the checks above cannot pass on a broken binary.
[ "$("$tool" perft "$start" 3)" = 8902 ] || { echo "FAIL: perft of the start position to depth 3"; failures=$((failures + 1)); }

# The position is held to the rules as a game's start is: a castling right without its rook
# is dropped (5 king moves, no castling), and so is an en-passant square no pawn passed.
[ "$("$tool" perft '4k3/8/8/8/8/8/8/4K3 w K - 0 1' 1)" = 5 ] || { echo "FAIL: a castling right without its rook was counted"; failures=$((failures + 1)); }
[ "$("$tool" perft '4k3/8/8/3PN3/8/8/8/4K3 w - e6 0 1' 1)" = 14 ] || { echo "FAIL: an en-passant capture of a knight was counted"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "annotrix-tool bad input: all cases answered cleanly"
exit "$failures"
