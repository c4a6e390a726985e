#!/usr/bin/env bash
# Set-up, one build under AddressSanitizer and UndefinedBehaviorSanitizer, and the whole test
# suite through CTest: every test program (each run whole, with its one loopback server), the
# loopback server's own tests, a replay of every fuzz target's seed corpus, the Python request
# fuzzer briefly, and the benchmark scripts once each, small (their figures are not checked).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
bash scripts/check-boundaries.sh
bash scripts/check-item-kinds.sh
bash scripts/check-unfinished.sh
build="${BUILD_DIR:-$here/build/sanitize}"
jobs="$(nproc)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 1800
