#!/usr/bin/env bash
# annotrix-tool explore counts positions past the index's depth (the first 80 half-moves of
# each game) by reading the file's games for them.
# Usage: explore_deep.sh PATH-TO-annotrix-tool
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Game 1 plays 1. e4 d5 2. exd5 Qxd5 after 84 half-moves of knights out and back; game 2 plays
# 1. e4 d5 2. Nc3 at once.
awk 'BEGIN {
    print "[Event \"Deep\"]"; print "[Result \"1-0\"]"; print "[WhiteElo \"2400\"]"; print ""
    for (i = 1; i <= 42; i += 2) printf "%d. Nf3 Nf6 %d. Ng1 Ng8\n", i, i + 1
    print "43. e4 d5 44. exd5 Qxd5 1-0"; print ""
    print "[Event \"Shallow\"]"; print "[Result \"0-1\"]"; print "[WhiteElo \"2600\"]"; print ""
    print "1. e4 d5 2. Nc3 0-1"
}' >"$work/games.pgn"

check() {
    local what=$1 fen=$2 expected=$3 out
    out=$("$tool" explore "$work/games.pgn" "$fen" 2>"$work/err") || fail "$what: exit $? $(cat "$work/err")"
    [ "$out" = "$expected" ] || fail "$what: got
$out
expected
$expected"
}
header=$'move\tgames\twhite\tdraws\tblack\trating\tyear'
# The move number puts the position past the index's depth: both games count.
check "after 1. e4 d5 at move 44" 'rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 44' \
    "$header"$'\nNc3\t1\t0\t0\t1\t2600\t-\nexd5\t1\t1\t0\t0\t2400\t-'
# At move 2 the index answers, and it knows only game 2.
check "after 1. e4 d5 at move 2" 'rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2' \
    "$header"$'\nNc3\t1\t0\t0\t1\t2600\t-'
# Not in the index at all: reached only past game 1's depth.
check "after 2. exd5" 'rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2' \
    "$header"$'\nQxd5\t1\t1\t0\t0\t-\t-'
[ "$failures" -eq 0 ] || exit 1
echo PASS
