#!/usr/bin/env bash
# annotrix-tool on hostile games, within bounds of memory and time far beyond what they need:
# a game of a million half-moves and a move with 200,000 variations. Positions are printed as
# they are reached, never all kept, and the tree is walked one move's play per move.
# Usage: long_games.sh PATH-TO-annotrix-tool
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The knights out and back, 250,000 times: 1,000,000 half-moves (8 MB).
awk 'BEGIN {
    print "[Event \"Long\"]"; print "[Result \"*\"]"; print ""
    for (i = 1; i <= 500000; i += 2) {
        printf "%d. Nf3 Nf6 %d. Ng1 Ng8 ", i, i + 1
        if (i % 8 == 7) printf "\n"
    }
    print "*"
}' >"$work/long.pgn"
# 1. e4 and 200,000 other first moves in parentheses (1.6 MB).
awk 'BEGIN {
    split("d4 c4 Nf3 g3 b3 f4 Nc3 e3", other, " ")
    print "[Event \"Variations\"]"; print "[Result \"*\"]"; print ""
    printf "1. e4 "
    for (v = 0; v < 200000; v++) {
        printf "(1. %s) ", other[v % 8 + 1]
        if (v % 8 == 7) printf "\n"
    }
    print "e5 *"
}' >"$work/variations.pgn"

# A sanitizer build reserves far more address space than any bound here at its start: there
# only the time is bounded.
bounded=1
if ! (ulimit -v 200000 && exec "$tool" --help) >/dev/null 2>&1; then
    echo "annotrix-tool does not start within 200 MB of address space (a sanitizer build?):" \
        "only the time is bounded"
    bounded=0
fi

# run NAME MEMORY-KB SECONDS EXPECTED-LAST-LINE-PATTERN ARGS...
run() {
    local name=$1 memory=$2 seconds=$3 last=$4
    shift 4
    local status
    [ "$bounded" = 1 ] || memory=unlimited
    (ulimit -v "$memory" && exec timeout "$seconds" "$tool" "$@") >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 0 ] || fail "$name ended with $status: $(head -c 300 "$work/err")"
    tail -1 "$work/out" | grep -qE "$last" || fail "$name: last line $(tail -1 "$work/out" | head -c 200)"
}

start='rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq'
run "fens of a million half-moves" 200000 60 "^1	1000001	$start - 1000000 500001\$" \
    fens "$work/long.pgn"
run "tree of a million half-moves" 600000 60 "^1	999999	999998	0	Ng8	$start - 1000000 500001\$" \
    tree "$work/long.pgn"
run "tree of 200,000 variations" 400000 60 "^1	200001	0	0	e5	" tree "$work/variations.pgn"
run "fens of 200,000 variations" 200000 60 "^1	3	" fens "$work/variations.pgn"

[ "$failures" -eq 0 ]
