#!/usr/bin/env bash
# Benchmarks: a Release build (no sanitizers, warnings as errors) in build/bench with the benchmark
# programs, then every part script bench/*.sh in name order. Each prints lines "name: value (ratio x
# reference)", the reference measured in the same run; the publishing figures say beside them how
# much of the run the plug-in's own code took, against the stand-in and the libraries
# (bench/30-publish.sh). --smoke runs every part small and short (for CI).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

smoke=()
for arg in "$@"; do
  case "$arg" in
    --smoke) smoke=(--smoke) ;;
    *) echo "usage: bash scripts/bench.sh [--smoke]" >&2; exit 2 ;;
  esac
done

build="${BENCH_BUILD_DIR:-$here/build/bench}"
# The Release build is warning-clean as the others are: a warning stops it.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF -DQV_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target benchmarks >/dev/null

export BENCH_BUILD_DIR="$build"
status=0
for part in bench/*.sh; do
  [ -e "$part" ] || continue
  bash "$part" "${smoke[@]}" "$build" || { echo "$(basename "$part"): failed" >&2; status=1; }
done
exit "$status"
