# Sourced by the bench scripts: times two commands on the same input in the same run,
# interleaved (ours, theirs, ours, theirs, ...), REPEAT times each (at least 3), under
# /usr/bin/time -v, and prints the minimum and median time of each, the ratio ours / theirs of
# the minima and of the medians, and the peak RSS of each.
#
#   ours=(annotrix-tool fens "$file"); theirs=(pgn-extract --fencomments -s -o /dev/null "$file")
#   time_pair "full replay" ours theirs
#
# Output of both commands goes to /dev/null; a command's own output file is its business.
# OURS_TIME (THEIRS_TIME), when set, names a function that prints the time in seconds from the
# command's standard output (kept in $pair_out), for programs that time themselves (Google
# Benchmark). Our last run's output stays in $pair_dir/ours.txt.
# PAIR_BEFORE, when set, names a function run before every timed run (untimed), e.g. one that
# drops the input from the page cache.
# OURS_NAME and THEIRS_NAME, when set, name the two sides in the output. After the call,
# pair_ratio_min and pair_ratio_median hold the two ratios.

pair_repeat=${REPEAT:-3}
(( pair_repeat < 3 )) && pair_repeat=3
# The sourcing script's scratch directory `work` (removed by it) holds the timing files.
pair_dir=$work/pair
mkdir -p "$pair_dir"
pair_out=$pair_dir/out.txt

# Runs one command; sets run_seconds and run_rss_kib.
timed_run() {
    /usr/bin/time -v -o "$pair_dir/time.txt" "$@" > "$pair_out" 2> "$pair_dir/err.txt" || {
        echo "failed: $*" >&2
        cat "$pair_dir/err.txt" >&2
        return 1
    }
    run_seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0
        for (k = 1; k <= n; k++) s = s * 60 + p[k]; print s }' "$pair_dir/time.txt")
    run_rss_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$pair_dir/time.txt")
}

# Minimum and median of the numbers given.
min_median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'
}

# The program a command runs: its first word that is neither `env` nor a VAR=value.
command_name() {
    local w
    for w in "$@"; do
        [[ "$w" == env || "$w" == *=* ]] && continue
        echo "${w##*/}"
        return
    done
}

time_pair() {
    local label=$1
    local -n pair_ours=$2 pair_theirs=$3
    local ours_times=() theirs_times=() ours_rss=0 theirs_rss=0 i t
    for ((i = 0; i < pair_repeat; i++)); do
        [[ -n "${PAIR_BEFORE:-}" ]] && "$PAIR_BEFORE"
        timed_run "${pair_ours[@]}" || return 1
        t=$run_seconds
        [[ -n "${OURS_TIME:-}" ]] && t=$("$OURS_TIME")
        cp "$pair_out" "$pair_dir/ours.txt"
        ours_times+=("$t")
        (( run_rss_kib > ours_rss )) && ours_rss=$run_rss_kib
        [[ -n "${PAIR_BEFORE:-}" ]] && "$PAIR_BEFORE"
        timed_run "${pair_theirs[@]}" || return 1
        t=$run_seconds
        [[ -n "${THEIRS_TIME:-}" ]] && t=$("$THEIRS_TIME")
        theirs_times+=("$t")
        (( run_rss_kib > theirs_rss )) && theirs_rss=$run_rss_kib
    done
    local om tm
    om=$(min_median "${ours_times[@]}")
    tm=$(min_median "${theirs_times[@]}")
    read -r pair_ratio_min pair_ratio_median < <(awk -v o="$om" -v t="$tm" 'BEGIN {
        split(o, a, " "); split(t, b, " "); d = 0.0005
        printf "%.3f %.3f\n", a[1] / (b[1] > d ? b[1] : d), a[2] / (b[2] > d ? b[2] : d) }')
    awk -v l="$label" -v o="$om" -v t="$tm" -v orss="$ours_rss" -v trss="$theirs_rss" \
        -v rmin="$pair_ratio_min" -v rmed="$pair_ratio_median" -v n="$pair_repeat" \
        -v on="${OURS_NAME:-$(command_name "${pair_ours[@]}")}" \
        -v tn="${THEIRS_NAME:-$(command_name "${pair_theirs[@]}")}" 'BEGIN {
        split(o, a, " "); split(t, b, " ")
        printf "%s (%d runs each, interleaved)\n", l, n
        printf "  %-24s min %8.3f s  median %8.3f s  peak RSS %7.1f MiB\n", on, a[1], a[2], orss / 1024
        printf "  %-24s min %8.3f s  median %8.3f s  peak RSS %7.1f MiB\n", tn, b[1], b[2], trss / 1024
        printf "  ratio %s / %s: min %.3f  median %.3f\n", on, tn, rmin, rmed }'
}

# A file joined with cat from an LF part and a CR LF part of the same games, as users join
# collections: `joined_file OUT SIZE` writes OUT of about SIZE (half LF, half CR LF).
joined_file() {
    local out=$1 size=$2 here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    local half=$(( $(numfmt --from=iec "$size") / 2 ))
    "$here/make_big_pgn" "$half" "$pair_dir/part-lf.pgn"
    "$here/make_big_pgn" "$half" "$pair_dir/part-crlf.pgn" --crlf
    cat "$pair_dir/part-lf.pgn" "$pair_dir/part-crlf.pgn" > "$out"
    rm -f "$pair_dir/part-lf.pgn" "$pair_dir/part-crlf.pgn"
}
