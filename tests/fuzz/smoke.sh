#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a short fixed number of executions; fails when a
# target finds a crash, a hang or a sanitizer report. The inputs it finds stay out of the
# long-run corpus: each smoke run starts from the seeds alone.
# Usage: tests/fuzz/smoke.sh [BUILD_DIR] [RUNS]   (defaults: build-fuzz in the checkout, 20000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-fuzz}
runs=${2:-20000}

"$here/build.sh" "$build"
build=$(cd "$build" && pwd)
source "$here/targets.sh"

# One target's smoke run; prints one line and, on a failure, the end of its log.
smoke_one() {
  local bin=$1 target work log start
  target=$(basename "$bin")
  work=$(mktemp -d)
  log="$build/smoke-$target.log"
  start=$(date +%s)
  if "$bin" -runs="$runs" -seed=1 "${fuzz_options[@]}" -dict="$here/dict/$(fuzz_dictionary "$target").dict" \
       -artifact_prefix="$work/" "$work" "$build/seeds/$target" >"$log" 2>&1; then
    echo "fuzz smoke $target: ok ($runs runs, $(( $(date +%s) - start )) s)"
  else
    echo "fuzz smoke $target: FAILED (log: $log)"
    tail -n 30 "$log"
    for a in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
      [ -e "$a" ] && cp "$a" "$build/" && echo "input kept as $build/$(basename "$a")"
    done
    rm -rf "$work"
    return 1
  fi
  rm -rf "$work"
}

# The targets run side by side, a few at a time.
jobs=${FUZZ_SMOKE_JOBS:-4}
pids=()
names=()
failed=0
passed=0
for bin in "$build"/fuzz_*; do
  [ -x "$bin" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  smoke_one "$bin" &
  pids+=($!)
  names+=("$(basename "$bin")")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
