#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, instrumented) and runs each for a few seconds from its
# seed corpus in fuzz/corpus/, so that a parser that starts crashing on its own seeds or on
# what a short run finds shows up. SECONDS_PER_TARGET (default 5) sets the time; a finding
# stays in BUILD_DIR/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang libclang-rt-14-dev
build=${BUILD_DIR:-build-fuzz}
seconds=${SECONDS_PER_TARGET:-5}
cmake -S . -B "$build" -G Ninja -DVXQ_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "${JOBS:-$(nproc)}"
failed=()
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  work="$build/findings/$name"
  rm -rf "$work" && mkdir -p "$work/corpus"
  # A copy: what the run adds to its corpus stays out of the source tree.
  if [[ -d fuzz/corpus/$name ]]; then cp fuzz/corpus/"$name"/* "$work/corpus/"; fi
  echo "== $name (${seconds}s)"
  program=$(realpath "$target")
  if ! (cd "$work" && "$program" -max_total_time="$seconds" corpus >log.txt 2>&1); then
    tail -n 30 "$work/log.txt"
    failed+=("$name")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz targets that failed: ${failed[*]} (inputs in $build/findings/)"
  exit 1
fi
