#!/usr/bin/env bash
# annotrix-tool perft of Chess960 positions against stockfish in Chess960 mode, run side by
# side here: start positions and middle games with castling rights, X-FEN and Shredder-FEN.
# Prints the table (FEN, depth, annotrix, stockfish). Usage: chess960_perft_stockfish.sh
# PATH-TO-annotrix-tool [DEPTH]. Exits 77 (skipped) without stockfish.
set -u
tool=$1
depth=${2:-4}
stockfish=${STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
[ -x "$stockfish" ] || { echo "stockfish not found: run scripts/install-deps"; exit 77; }
fens=(
    'bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9'
    '2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9'
    '1rqbkrbn/1ppppp1p/1n6/p1N3p1/8/2P4P/PP1PPPP1/1RQBKRBN w FBfb - 0 9'
    'rbbqn1kr/pp2p1pp/6n1/2pp1p2/2P4P/P7/BP1PPPP1/R1BQNNKR w HAha - 0 9'
    'rn2k1r1/ppp1pp1p/3p2p1/5bn1/P7/2N2B2/1PPPPP2/2BNK1RR w Gkq - 4 11'
    'bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1'
    'qnrbbkrn/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKRN w KQkq - 0 1'
    'rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w KQkq - 0 1'
    '1r2kr2/8/8/8/8/8/8/1R2KR2 w KQkq - 0 1'
    '1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1'
    'r5kr/8/8/8/8/8/8/R4K1R w KQkq - 0 1'
    'rk5r/8/8/8/8/8/8/RK3R2 w KQkq - 0 1'
    '4k3/8/8/8/8/8/8/rRK5 w B - 0 1'
    '4k3/8/8/8/8/8/8/4KRr1 w F - 0 1'
)
failures=0
printf '%-70s %5s %12s %12s\n' FEN depth annotrix stockfish
for fen in "${fens[@]}"; do
    ours=$("$tool" perft "$fen" "$depth")
    theirs=$({ printf 'uci\nsetoption name UCI_Chess960 value true\nposition fen %s\ngo perft %s\n' "$fen" "$depth"
               sleep 0.2; printf 'quit\n'; } | "$stockfish" 2>/dev/null | awk '/^Nodes searched/ { print $3 }')
    mark=''
    if [ -z "$ours" ] || [ "$ours" != "$theirs" ]; then mark=' MISMATCH'; failures=$((failures + 1)); fi
    printf '%-70s %5s %12s %12s%s\n' "$fen" "$depth" "$ours" "$theirs" "$mark"
done
echo "${#fens[@]} positions, $failures mismatches"
[ "$failures" -eq 0 ]
