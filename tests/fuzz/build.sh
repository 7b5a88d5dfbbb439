#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in a build folder of their own, and writes
# their seed inputs there (BUILD_DIR/seeds/<target>/) from the PGN corpus and the fixtures.
# Usage: tests/fuzz/build.sh [BUILD_DIR]        (default: build-fuzz in the checkout)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-fuzz}
corpus=${ANNOTRIX_CORPUS:-$root/../shared/corpus}

# clang and its runtime libraries (libFuzzer, the sanitizers) are needed here only.
"$root/scripts/install-deps" clang libclang-rt-14-dev

mkdir -p "$build"
if ! { cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ &&
       cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-$(nproc)}"; } >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  echo "fuzz targets: the build failed" >&2
  exit 1
fi
"$build/make_seeds" "$corpus" "$root/tests/fixtures" "$build/seeds" >"$build/seeds.txt"
# Every target gets a seed folder, empty when neither the corpus nor the fixtures feed it.
for bin in "$build"/fuzz_*; do
  if [ -f "$bin" ] && [ -x "$bin" ]; then mkdir -p "$build/seeds/$(basename "$bin")"; fi
done
