#!/usr/bin/env bash
# View > Engine Analysis with the real engine: a corpus game is opened, F2 shows the engine's
# frame, three steps forward each bring an analysis of the new position (depth rising, a
# score, a best line whose moves are legal there), and Exit leaves no engine process behind.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

corpus=$(e2e_corpus_pgn crafty06_01.pgn) || exit $?
if [ ! -x /usr/games/stockfish ]; then
    echo "skipped: /usr/games/stockfish is not installed (scripts/install-deps installs it)"
    exit 77
fi
tool="$(dirname "$(realpath "$1")")/annotrix-tool"
[ -x "$tool" ] || e2e_fail "no annotrix-tool beside the program"
pgn="$E2E_DIR/crafty.pgn"
cp "$corpus/crafty06_01.pgn" "$pgn"

move_row=11
right_arrow=11
status_row=8
line_row=9

# The processes whose parent is PID $1, read from /proc (no procps needed).
children_of() {
    local stat fields parent
    for stat in /proc/[0-9]*/stat; do
        fields=$(cat "$stat" 2>/dev/null) || continue
        # After the command name in parentheses: the state, then the parent's id.
        fields=${fields##*) }
        read -r _ parent _ <<<"$fields"
        [ "$parent" = "$1" ] && { stat=${stat#/proc/}; echo "${stat%/stat}"; }
    done
    return 0
}

# The status row's depth, or nothing.
depth_now() { e2e_row "$status_row" | grep -oE 'Depth [0-9]+' | grep -oE '[0-9]+' || true; }

# The best line as shown, cut out of its frame.
line_now() { e2e_row "$line_row" | sed -E 's/^.*│([^│]*)│.*$/\1/; s/ +$//'; }

# Waits for an analysis of the shown position whose line starts with PREFIX and reaches at
# least depth 8, checks the score's form, and that its moves are legal after MOVES (the
# game's moves so far) by replaying them with the program's own rules.
expect_analysis() {
    local prefix=$1 moves=$2 i depth first="" line
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        depth=$(depth_now)
        line=$(line_now)
        if [ -n "$depth" ] && [[ $line == "$prefix"* ]]; then
            [ -n "$first" ] || first=$depth
            [ "$depth" -ge 8 ] && [ "$depth" -gt "$first" ] && break
        fi
        sleep 0.1
    done
    [ -n "$first" ] && [ "$depth" -gt "$first" ] ||
        e2e_fail "no rising analysis with a line starting '$prefix' (depth ${first:-none} .. ${depth:-none})"
    e2e_row "$status_row" | grep -qE "Depth [0-9]+  ([+-][0-9]+\.[0-9]{2}|0\.00|#-?[0-9]+)  [0-9.]+ [kM]?N/s" ||
        e2e_fail "the status row has no score and speed"
    line=$(line_now)
    [ -n "$line" ] || e2e_fail "no best line"
    printf '[Event "engine line"]\n\n%s %s *\n' "$moves" "$line" >"$E2E_DIR/line.pgn"
    if "$tool" fens "$E2E_DIR/line.pgn" 1 | grep -q $'\terror\t'; then
        e2e_fail "the best line '$line' is not legal after '$moves': $("$tool" fens "$E2E_DIR/line.pgn" 1 | grep error)"
    fi
}

e2e_start_with_file "$1" "$pgn"
e2e_wait_for '►White moves' "the start position"

e2e_keys F2
e2e_wait_for 'Engine Analysis: Stockfish' "the engine's frame"
expect_analysis "1. " ""
engine=$(children_of "$(children_of "$(e2e_pane_flag pane_pid)" | head -1)" | head -1)
[ -n "$engine" ] || e2e_fail "no engine process under the program"

e2e_click "$right_arrow" "$move_row"
e2e_wait_for '►1\. d4 ' "the first move"
expect_analysis "1... " "1. d4"
e2e_click "$right_arrow" "$move_row"
e2e_wait_for '►1\.\.\. b5' "Black's first move"
expect_analysis "2. " "1. d4 b5"
e2e_click "$right_arrow" "$move_row"
e2e_wait_for '►2\. e4 ' "the third move"
expect_analysis "2... " "1. d4 b5 2. e4"

e2e_keys C-x
e2e_expect_restored
for ((i = 0; i < 20; i++)); do
    kill -0 "$engine" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$engine" 2>/dev/null && e2e_fail "the engine process $engine is still there"
echo "PASS"
