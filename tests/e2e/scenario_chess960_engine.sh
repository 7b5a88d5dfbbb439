#!/usr/bin/env bash
# A Chess960 game with the real engine: game 4 of the fischerandom fixture opens and replays,
# stepping forward reaches its castling 15... O-O (king f8 to g8, rook h8 to f8), and F2 gives
# an analysis of the position after it, the castling sent to the engine as the king taking its
# rook (an engine not told Chess960 refuses that move and analyses the position before it,
# Black to move), whose best line for White is legal by the Chess960 rules.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

if [ ! -x /usr/games/stockfish ]; then
    echo "skipped: /usr/games/stockfish is not installed (scripts/install-deps installs it)"
    exit 77
fi
tool="$(dirname "$(realpath "$1")")/annotrix-tool"
[ -x "$tool" ] || e2e_fail "no annotrix-tool beside the program"
pgn="$E2E_DIR/fischerandom.pgn"
cp "$(dirname "$0")/../fixtures/cutechess-fischerrandom.pgn" "$pgn"

game_row=10
move_row=11
right_arrow=11
status_row=8
line_row=9

depth_now() { e2e_row "$status_row" | grep -oE 'Depth [0-9]+' | grep -oE '[0-9]+' || true; }
line_now() { e2e_row "$line_row" | sed -E 's/^.*│([^│]*)│.*$/\1/; s/ +$//'; }

e2e_start_with_file "$1" "$pgn"
e2e_wait_for '►White moves' "the start position"
for game in 2 3 4; do
    e2e_click "$right_arrow" "$game_row"
    e2e_wait_for "Game $game" "game $game"
done
# 30 half-moves to Black's castling.
for ((i = 0; i < 30; i++)); do e2e_click "$right_arrow" "$move_row"; sleep 0.02; done
e2e_wait_for '►15\.\.\. O-O ' "Black's castling"
# The king has gone to g8 and the rook from h8 to f8: Black's back rank, three columns a
# square, reads f8 rook, g8 king.
rank8=$(e2e_row 1)
[ "${rank8:0:24}" = "                R  K    " ] || e2e_fail "Black's back rank after 15... O-O is '${rank8:0:24}'"
after=$("$tool" fens "$pgn" 4 | awk -F'\t' '$2 == 31 { print $3 }')
case $after in
    5rk1/*" w KQ - 3 16") ;;
    *) e2e_fail "the position after 15... O-O is '$after'" ;;
esac

e2e_keys F2
e2e_wait_for 'Engine Analysis: Stockfish' "the engine's frame"
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    depth=$(depth_now)
    line=$(line_now)
    [ -n "$depth" ] && [ "$depth" -ge 8 ] && [[ $line == "16. "* ]] && break
    sleep 0.1
done
[ -n "$depth" ] && [ "$depth" -ge 8 ] || e2e_fail "no analysis to depth 8 (depth ${depth:-none})"
[[ $line == "16. "* ]] || e2e_fail "the best line '$line' is not one from the position after 15... O-O"
printf '[Event "engine line"]\n[Variant "Chess960"]\n[SetUp "1"]\n[FEN "%s"]\n\n%s *\n' "$after" "$line" >"$E2E_DIR/line.pgn"
if "$tool" fens "$E2E_DIR/line.pgn" 1 | grep -q $'\terror\t'; then
    e2e_fail "the best line '$line' is not legal after 15... O-O: $("$tool" fens "$E2E_DIR/line.pgn" 1 | grep error)"
fi
[ "$("$tool" fens "$E2E_DIR/line.pgn" 1 | wc -l)" -ge 3 ] || e2e_fail "the best line '$line' is too short"

e2e_keys C-x
e2e_expect_restored
echo "PASS"
