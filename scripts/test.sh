#!/usr/bin/env bash
# Set-up, build under AddressSanitizer and UndefinedBehaviorSanitizer, and run the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
bash scripts/check-boundaries.sh
build="${BUILD_DIR:-$here/build/sanitize}"
jobs="$(nproc)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 300

# A short run of every fuzz target on its seeds, in its own clang build.
cd "$here"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-10}"

# The benchmark script once, small, so that it keeps working; its figures are not checked.
bash scripts/bench.sh --smoke
