#!/bin/sh
# A stand-in UCI engine for the client's tests. The first argument picks its behaviour:
#   answer   a well-behaved engine
#   garbage  the same, with junk before, between and after its answers
#   silent   reads everything and never answers
#   crash    answers the handshake, then dies when told to search
#   nostop   searches but never answers "stop"
#   noready  answers "uci" but never "isready"
#   slowquit ignores "quit" (it has to be killed)
#   smallhash a well-behaved engine that takes a hash of at most 256 MB
# A second argument names a file that receives every command it reads.
mode=${1:-answer}
log=${2:-/dev/null}
searches=0
pv="e2e4 e7e5 g1f3"

junk() {
    [ "$mode" = garbage ] || return 0
    echo "hello, this is not UCI"
    printf 'info depth banana score cp\n'
    printf '\001\002\377 binary\n'
    echo "bestmove"
    head -c 1500000 /dev/zero | tr '\0' 'x'
    echo
}

junk
while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    case $line in
    uci)
        [ "$mode" = silent ] && continue
        echo "id name Fake Engine 1.0"
        echo "id author nobody"
        echo "option name Threads type spin default 1 min 1 max 512"
        if [ "$mode" = smallhash ]; then
            echo "option name Hash type spin default 16 min 1 max 256"
        else
            echo "option name Hash type spin default 16 min 1 max 33554432"
        fi
        echo "option name Skill Level type spin default 20 min 0 max 20"
        junk
        echo "uciok"
        ;;
    position\ fen\ *)
        # The line starts with a move of the side to move: the FEN's side, turned by each
        # move after it ("position fen <six fields> moves m1 m2 ...").
        set -- $line
        side=$4
        shift 8
        [ "${1:-}" = moves ] && shift
        [ $(($# % 2)) = 1 ] && { [ "$side" = w ] && side=b || side=w; }
        if [ "$side" = b ]; then pv="e7e5 g1f3"; else pv="e2e4 e7e5 g1f3"; fi
        ;;
    isready)
        [ "$mode" = noready ] && continue
        echo "readyok"
        ;;
    go*)
        [ "$mode" = crash ] && kill -9 $$
        searches=$((searches + 1))
        junk
        echo "info depth 1 score cp $((searches * 10)) nodes 20 nps 1000 pv e2e4"
        echo "info string searching position $searches"
        echo "info depth 5 seldepth 7 multipv 1 score cp $((searches * 10 + 5)) upperbound nodes 9000 nps 250000 hashfull 3 tbhits 0 time 36 pv $pv"
        echo "info depth 6 multipv 2 score cp -500 pv a2a3"
        ;;
    stop)
        [ "$mode" = nostop ] && continue
        # What an engine still reports after "stop" belongs to the old search.
        echo "info depth 99 score mate 1 nps 1 pv h2h4"
        echo "bestmove e2e4 ponder e7e5"
        ;;
    quit)
        [ "$mode" = slowquit ] && continue
        exit 0
        ;;
    esac
done
