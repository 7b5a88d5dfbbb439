#!/usr/bin/env bash
# Drives the real annotrix program under tmux on one very large generated PGN file and times
# each step: indexing (against `wc -l` on the same file), loading the last game, Find Game /
# Find Next by a player over the whole file, a multiple export run to the end, a second one
# stopped by Cancel, and a revision of a game in the middle of the file, whose untouched byte
# ranges before and after must keep their checksums. For every step it prints the wall time and
# the peak resident memory of the program during that step (VmHWM, reset before each step
# through /proc/PID/clear_refs); /usr/bin/time -v gives the peak of the whole run.
#
#   bench/scale.sh [SIZE]          SIZE as for bench/make_big_pgn (default 5G)
#
# Environment: BUILD=Release tree with the annotrix and annotrix-tool targets (default build/,
# configured and built when needed); SCALE_DIR=where the generated and exported files go
# (default $TMPDIR or /tmp; everything is removed at the end); STEP_TIMEOUT=seconds allowed for
# one step (default 900). Not part of ./check: a 5 GiB run takes several minutes and about
# 20 GiB of free disk (the file, the revision's temporary copy and the export output).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-5G}
"$here/scripts/install-deps" time

build=${BUILD:-$here/build}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target annotrix annotrix-tool >/dev/null
binary=$build/annotrix
tool=$build/annotrix-tool

. "$here/tests/e2e/lib.sh"
. "$here/tests/e2e/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
step_timeout=${STEP_TIMEOUT:-900}

work=$(mktemp -d "${SCALE_DIR:-${TMPDIR:-/tmp}}/annotrix-scale-XXXXXX")
trap '_e2e_second_cleanup; _e2e_cleanup; rm -rf "$work"' EXIT

# The generated games, then game 2 of the Kasparov - Deep Blue match, whose players appear
# nowhere else: a search for "Deep Blue" from game 1 has to go through the whole file.
file=$work/big.pgn
"$here/bench/make_big_pgn" "$size" "$file"
corpus=${ANNOTRIX_CORPUS:-$here/../shared/corpus}/pgn
printf '\n' >> "$file"
awk 'BEGIN { n = 0 } /^\[Event / { n++ } n == 2 { print }' "$corpus/kasparov-deep-blue-1997.pgn" \
    | tr -d '\r' >> "$file"
bytes=$(stat -c %s "$file")
games=$("$tool" index "$file" | tail -1 | cut -f2)
# The games a multiple export by the player Carlsen (the beginning of White or Black) selects.
carlsen=$(awk '/^\[Event / { if (m) n++; m = 0 } /^\[(White|Black) "Carlsen/ { m = 1 }
               END { if (m) n++; print n + 0 }' "$file")

results=$work/results.txt
: > "$results"
report() { printf '%s\n' "$*" | tee -a "$results" >&2; }
# A check that failed without stopping the run: reported, and the script ends with status 1.
status=0
failed() { report "FAILED: $*"; status=1; }
report "file: $bytes bytes, $games games ($carlsen with Carlsen); machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) RAM"

cat "$file" > /dev/null  # wc -l and the program both read from the page cache
/usr/bin/time -f '%e %M' -o "$work/wc.time" wc -l "$file" > /dev/null
read -r wc_time wc_rss < "$work/wc.time"
report "$(awk -v t="$wc_time" -v r="$wc_rss" 'BEGIN { printf "wc -l: %.2f s, peak RSS %.1f MiB", t, r / 1024 }')"
/usr/bin/time -f '%e %M' -o "$work/index.time" "$tool" index "$file" > /dev/null
read -r ix_time ix_rss < "$work/index.time"
report "$(awk -v t="$ix_time" -v r="$ix_rss" -v w="$wc_time" 'BEGIN {
    printf "annotrix-tool index: %.2f s (%.2f x wc -l), peak RSS %.1f MiB", t, t / w, r / 1024 }')"

# ---- the program under tmux -------------------------------------------------------------
now() { date +%s.%N; }
pid=""
reset_peak() { echo 5 > "/proc/$pid/clear_refs"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"; }
# Waits until the program uses no processor time for 0.2 s; prints when that quiet began.
cpu_ticks() { awk '{ sub(/.*\) /, ""); split($0, f, " "); print f[12] + f[13] }' "/proc/$pid/stat"; }
wait_idle() {
    local a b t
    while :; do
        t=$(now); a=$(cpu_ticks); sleep 0.2; b=$(cpu_ticks)
        [[ "$a" == "$b" ]] && break
    done
    echo "$t"
}
# step NAME START [END]: prints the wall time since START and the peak RSS since the last reset.
step() {
    local name=$1 start=$2 end=${3:-} rss
    [[ -n "$end" ]] || end=$(now)
    rss=$(peak_kib)
    report "$(awk -v n="$name" -v s="$start" -v e="$end" -v r="$rss" -v w="$wc_time" 'BEGIN {
        printf "%-34s %8.2f s  (%6.2f x wc -l)  peak RSS %6.1f MiB", n, e - s, (e - s) / w, r / 1024 }')"
}
# Waits up to the step timeout until the screen matches an extended regular expression.
wait_screen() {
    local pattern=$1 what=${2:-$1} limit
    limit=$(awk -v t="$(now)" -v d="$step_timeout" 'BEGIN { printf "%.0f", t + d }')
    while ! e2e_capture | grep -Eq -- "$pattern"; do
        (( $(date +%s) < limit )) || e2e_fail "timed out waiting for $what"
        sleep 0.05
    done
}
# The game scroll bar's label as it stands on screen for game N: the label holds 11 cells
# within its frame, so from game 1,000,000 on its last digits are cut off.
game_label() { printf '►%-13.13s│' "Game $1"; }
wait_game() {
    local label limit
    label=$(game_label "$1")
    limit=$(( $(date +%s) + step_timeout ))
    until e2e_row 10 | grep -qF -- "$label"; do
        (( $(date +%s) < limit )) || e2e_fail "timed out waiting for game $1 ($label)"
        sleep 0.05
    done
}
click_at() { e2e_click "$1" "$2"; }  # 0-based cell
# bytes_of FILE FROM COUNT: COUNT bytes of FILE from byte FROM (1-based).
bytes_of() { dd if="$1" bs=1M skip=$(( $2 - 1 )) count="$3" iflag=skip_bytes,count_bytes status=none; }

printf '#!/bin/sh\necho $$ > "%s"\nexec /usr/bin/time -v -o "%s" "%s" "%s"\n' \
    "$E2E_DIR/shell.pid" "$work/time-v.txt" "$binary" "$file" > "$E2E_DIR/annotrix-scale"
chmod +x "$E2E_DIR/annotrix-scale"

# The moment a process started, from its start time in clock ticks after boot.
started_at() {
    awk -v ticks="$(getconf CLK_TCK)" -v boot="$(awk '/^btime/ { print $2 }' /proc/stat)" \
        '{ sub(/.*\) /, ""); split($0, f, " "); printf "%.2f", boot + f[20] / ticks }' "/proc/$1/stat"
}

# 1. Indexing: progress in lblMsg, then game 1 in the window. The time counts from the start
# of the program's process; its peak memory from then on.
e2e_start "$E2E_DIR/annotrix-scale" xterm-256color
timer_pid=$(cat "$E2E_DIR/shell.pid")
pid=$(pgrep -P "$timer_pid" -x annotrix)
start=$(started_at "$pid")
seen=()
label1=$(game_label 1)
while ! e2e_row 10 | grep -qF -- "$label1"; do
    n=$(e2e_capture | sed -nE 's/.*Game ([0-9]+)  Esc stops.*/\1/p' | head -1)
    [[ -n "$n" && ( ${#seen[@]} -eq 0 || "$n" != "${seen[-1]}" ) ]] && seen+=("$n")
    (( $(date +%s) < ${start%.*} + step_timeout )) || e2e_fail "indexing did not finish"
    sleep 0.05
done
step "index and show game 1" "$start"
for ((i = 1; i < ${#seen[@]}; i++)); do
    (( seen[i] > seen[i - 1] )) || e2e_fail "the progress count went back: ${seen[*]}"
done
if (( ${#seen[@]} >= 2 )); then
    report "  progress captions seen: ${#seen[@]}, from Game ${seen[0]} to Game ${seen[-1]}"
elif awk -v s="$start" -v e="$(now)" 'BEGIN { exit !(e - s > 1.5) }'; then
    e2e_fail "indexing showed no progress (seen: ${seen[*]:-none})"
else
    report "  indexing was over before its progress could be seen twice"
fi
e2e_wait_gone 'Esc stops'

# 2. The last game, by the End key on the game scroll bar (it has the focus).
reset_peak
start=$(now)
e2e_keys End
wait_game "$games"
wait_screen '│White Deep Blue \(Computer\)' "the header of the last game"
wait_screen '45\.Ra6 1-0' "the moves of the last game"
step "End: last game shown" "$start"

# 3. Find Game by the player "Deep Blue" from game 1: found in the last game. Then Find Next:
# "No more games." at once.
e2e_keys Home
wait_game 1
e2e_keys C-f
wait_screen 'Selection Criteria' "the Selection Criteria window"
e2e_keys Space Tab
e2e_keys -l 'Deep Blue'
wait_screen '\[X\] Player: Deep Blue' "the player criterion"
reset_peak
start=$(now)
e2e_keys M-d
wait_game "$games"
wait_screen '│White Deep Blue \(Computer\)' "the header of the game found"
step "Find Game: Deep Blue, 1 -> last" "$start"
reset_peak
start=$(now)
e2e_keys F3
wait_screen 'No more games\.' "the end of the search"
step "Find Next: No more games." "$start"
e2e_keys Enter
e2e_wait_gone 'No more games\.'

# 4. Multiple export by the player Carlsen, to the end.
out1=$work/carlsen.pgn
out2=$work/carlsen-cancelled.pgn
e2e_keys Home
wait_game 1
e2e_keys C-e
wait_screen 'Export Options' "the Export window"
click_at 68 17                      # Multiple...
wait_screen 'Selection Criteria' "the Selection Criteria window"
click_at 40 4                       # the player's name
e2e_keys End
for ((i = 0; i < 12; i++)); do e2e_keys BSpace; done
e2e_keys -l 'Carlsen'
wait_screen '\[X\] Player: Carlsen ' "the player Carlsen"
e2e_keys M-d
wait_screen '\[X\] Multiple' "the Multiple box ticked"
click_at 30 22                      # the export file's name
e2e_keys -l "$out1"
reset_peak
start=$(now)
click_at 68 11                      # Export
wait_screen "║ +$carlsen +\[X\] Multiple" "the count of the whole export"
# The Export window covers the game scroll bar: the run is over when the program goes quiet.
step "multiple export: $carlsen games" "$start" "$(wait_idle)"
exported=$(grep -c '^\[Event ' "$out1")
[[ "$exported" == "$carlsen" ]] || e2e_fail "the export file holds $exported games, not $carlsen"
report "  export file: $(stat -c %s "$out1") bytes, $exported games"

# 5. The same export into another file, stopped by the Cancel button a third of the way in.
click_at 30 22
e2e_keys End
for ((i = 0; i < ${#out1} + 4; i++)); do e2e_keys BSpace; done
e2e_keys -l "$out2"
reset_peak
start=$(now)
click_at 68 11                      # Export
# Cancel once about a third of the games are out (the count starts again from 0).
export_count() { e2e_row 20 | sed -nE 's/^║ +([0-9]+) +\[X\] Multiple.*/\1/p'; }
limit=$(( $(date +%s) + step_timeout ))
until c=$(export_count); [[ -n "$c" ]] && (( c < carlsen )); do
    (( $(date +%s) < limit )) || e2e_fail "the second export does not start"
    sleep 0.02
done
until c=$(export_count); [[ -n "$c" ]] && (( c >= carlsen / 3 )); do
    (( $(date +%s) < limit )) || e2e_fail "the second export does not advance"
    sleep 0.05
done
click_at 68 14                      # Cancel
cancel_at=$(now)
stopped_at=$(wait_idle)
step "multiple export with Cancel" "$start" "$stopped_at"
got=$(grep -c '^\[Event ' "$out2" || true)
if (( got >= carlsen )); then
    failed "Cancel pressed at about $(( carlsen / 3 )) of $carlsen games did not stop the multiple export: it wrote all $got games"
else
    report "$(awk -v c="$cancel_at" -v e="$stopped_at" 'BEGIN { printf "  Cancel to the end of the run: %.2f s", e - c }')"
    if e2e_capture | grep -q 'Export Options'; then
        count=$(export_count)
        [[ "$got" == "$count" ]] || failed "the cancelled export file holds $got games, the window says $count"
        e2e_keys Escape
    fi
    (( got > 0 )) || failed "the cancelled export wrote no game"
    size2=$(stat -c %s "$out2")
    cmp -s -n "$size2" "$out1" "$out2" || failed "the cancelled export is not the beginning of the whole one"
    # It ends after a whole game: the next bytes of the whole export start the next game.
    [[ "$(bytes_of "$out1" $(( size2 + 1 )) 7)" == '[Event ' ]] || failed "the cancelled export stops inside a game"
    report "  cancelled export: $got games, $size2 bytes, the start of the whole export byte for byte"
fi
rm -f "$out1" "$out2"
e2e_wait_gone 'Export Options'

# 6. A game in the middle: the thumb of the game scroll bar dragged to the middle of its
# track, then White changed and the file revised.
e2e_keys Home
wait_game 1
e2e_mouse_press 2 10
e2e_mouse_drag 6 10
e2e_mouse_release 6 10
# The thumb on track cell 4 of 9 stands for about the middle game. Which game it is, is read
# from the screen: the label and the players, compared with the tags of the
# games around the middle in the file.
g0=$(( 1 + (5 * (games - 1) * 2 + 9) / 20 ))
limit=$(( $(date +%s) + 30 ))
while e2e_row 10 | grep -qF -- "$(game_label 1)"; do
    (( $(date +%s) < limit )) || e2e_fail "the thumb did not move to the middle"
    sleep 0.1
done
sleep 0.5
# Index records of games g0-3 .. g0+4: number, first byte.
mapfile -t near < <("$tool" index "$file" | awk -F'\t' -v a=$(( g0 - 3 )) -v b=$(( g0 + 4 )) '$1 >= a && $1 <= b { print $1, $2 } $1 > b { exit }')
screen=$(e2e_capture)
g="" first_g="" first_next=""
for ((i = 0; i + 1 < ${#near[@]}; i++)); do
    read -r n from <<< "${near[i]}"
    read -r _ to <<< "${near[i + 1]}"
    grep -qF -- "$(game_label "$n")" <<< "$screen" || continue
    tags=$(bytes_of "$file" "$from" $(( to - from )))
    w=$(sed -nE 's/^\[White "(.*)"\]$/\1/p' <<< "$tags")
    k=$(sed -nE 's/^\[Black "(.*)"\]$/\1/p' <<< "$tags")
    if grep -qF "│White $w " <<< "$screen" && grep -qF "│Black $k " <<< "$screen"; then
        [[ -z "$g" ]] || e2e_fail "games $g and $n both fit the screen"
        g=$n first_g=$from first_next=$to
    fi
done
[[ -n "$g" ]] || e2e_fail "the game shown is none of the games around $g0"
(( g > games / 4 && g < games * 3 / 4 )) || e2e_fail "game $g is not in the middle of $games"
report "  the dragged thumb shows game $g (the middle of the track stands for game $g0)"
# Checksums of everything before the game and everything after it, taken before the revision.
old_tail=$(( bytes - first_next + 1 ))
sum_head=$(head -c $(( first_g - 1 )) "$file" | md5sum)
sum_tail=$(tail -c "$old_tail" "$file" | md5sum)
white_row=$(e2e_find_row '│White ')
click_at 40 "$white_row"
e2e_keys End
e2e_literal '-Scale'
wait_screen '│White .*-Scale ' "the changed name"
reset_peak
start=$(now)
inode=$(stat -c %i "$file")
e2e_keys C-r
wait_screen 'Save all changes in this PGN file\?' "the question"
e2e_keys Enter
# The new file takes the name when the copy is done; the backup (a second name of the old
# file) goes once the new file is indexed; then the game is shown again.
limit=$(( $(date +%s) + step_timeout ))
while [[ "$(stat -c %i "$file" 2>/dev/null)" == "$inode" ]]; do
    (( $(date +%s) < limit )) || e2e_fail "the revised file did not replace the old one"
    sleep 0.05
done
copied=$(now)
while [[ -e "$work/big.BAK" ]]; do
    (( $(date +%s) < limit )) || e2e_fail "the backup was not removed"
    sleep 0.05
done
wait_game "$g"
e2e_wait_gone 'Save all changes'
wait_screen '│White .*-Scale ' "the revised name"
step "revise game $g (copy, re-index)" "$start"
report "$(awk -v s="$start" -v c="$copied" 'BEGIN { printf "  of which the copy up to the rename: %.2f s", c - s }')"
new_bytes=$(stat -c %s "$file")
[[ "$(head -c $(( first_g - 1 )) "$file" | md5sum)" == "$sum_head" ]] ||
    e2e_fail "the games before game $g changed"
[[ "$(tail -c "$old_tail" "$file" | md5sum)" == "$sum_tail" ]] ||
    e2e_fail "the games after game $g changed"
new_game=$(bytes_of "$file" "$first_g" $(( new_bytes - old_tail - first_g + 1 )))
grep -q '^\[White ".*-Scale"\]$' <<< "$new_game" || e2e_fail "the revised game is not in the file"
[[ "$(grep -c '^\[Event ' <<< "$new_game")" == 1 ]] || e2e_fail "the revised range holds more than one game"
ls "$work"/big.TMP "$work"/big.BAK > /dev/null 2>&1 && e2e_fail "a .TMP or .BAK file was left"
report "  revised game $g: bytes 1..$(( first_g - 1 )) and the last $old_tail bytes unchanged (md5), file $bytes -> $new_bytes bytes"

e2e_keys C-x
e2e_expect_restored
report "whole run (/usr/bin/time -v): peak RSS $(awk -F': ' '/Maximum resident/ { printf "%.1f MiB", $2 / 1024 }' "$work/time-v.txt"), wall $(awk -F': ' '/Elapsed/ { print $2 }' "$work/time-v.txt")"
echo "---- scale run $size ----"
cat "$results"
exit "$status"
