#!/usr/bin/env bash
# Runs one fuzz target built by build.sh, with its dictionary and seeds. New inputs that
# reach new code are kept in BUILD_DIR/corpus/<target>/ (so a later run starts from them);
# a crash, hang or sanitizer report is written to BUILD_DIR/artifacts/<target>/.
# Usage: tests/fuzz/run.sh BUILD_DIR TARGET [libFuzzer option ...]
#   e.g. tests/fuzz/run.sh build-fuzz fuzz_replay -max_total_time=600
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
target=$2
shift 2

source "$here/targets.sh"
mkdir -p "$build/corpus/$target" "$build/artifacts/$target" "$build/seeds/$target"
exec "$build/$target" \
  -dict="$here/dict/$(fuzz_dictionary "$target").dict" "${fuzz_options[@]}" \
  -artifact_prefix="$build/artifacts/$target/" \
  "$@" \
  "$build/corpus/$target" "$build/seeds/$target"
