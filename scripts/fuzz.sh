#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build/fuzz and runs each for the given
# number of seconds (default 60), then the loopback server's request fuzzer when it is there.
#
#   bash scripts/fuzz.sh [seconds]
#   bash scripts/fuzz.sh --build-only
#
# --build-only builds the targets and runs none: CI (.ci/run) builds them so, so that a target
# clang cannot build fails CI as well.
# FUZZ_BUILD_DIR names another build folder; FUZZ_JOBS bounds the build's parallel jobs (default:
# the number of processors).
#
# Each target starts from a copy of its seed corpus (fuzz/corpus/<target>/) in a temporary
# folder, so the repository's corpus never changes. A crash, leak, sanitizer report, broken
# invariant, time-out or memory overrun of a target is kept in build/fuzz/artifacts/<target>/ and
# makes the script exit non-zero, naming the targets that failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
build_only=no
if [ "${1:-}" = --build-only ] && [ $# -eq 1 ]; then
  build_only=yes
else
  seconds="${1:-60}"
  if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: bash scripts/fuzz.sh [seconds] | --build-only" >&2
    exit 2
  fi
fi

bash scripts/setup.sh fuzz
build="${FUZZ_BUILD_DIR:-$here/build/fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQV_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"
if [ "$build_only" = yes ]; then
  echo "fuzz: every target built in $build/fuzz; none was run"
  exit 0
fi

# One input that runs longer than this, a process above this size or one allocation of this size
# (which libFuzzer reports as out-of-memory before it is made) is a failure of its own; a target
# that would take running out of memory as an error of its own checks that it did not.
per_input_timeout=30
rss_limit_mb=2048

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

work="$(mktemp -d "${TMPDIR:-/tmp}/qv-fuzz-run-XXXXXX")"
trap 'rm -rf "$work"' EXIT

failed=()
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  binary="$build/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $target: no such target in $build/fuzz" >&2
    failed+=("$target")
    continue
  fi
  corpus="$work/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  cp -R "$seeds". "$corpus/"
  log="$work/$target.log"
  # The targets' own temporary files go under the work folder too, so that an input that
  # aborts a target leaves nothing behind.
  if TMPDIR="$work" "$binary" -max_total_time="$seconds" -timeout="$per_input_timeout" -rss_limit_mb="$rss_limit_mb" -malloc_limit_mb="$rss_limit_mb" \
       -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)"
    echo "fuzz: $target: ${runs:-?} runs, ${cov:-cov: ?}, no failure"
  else
    echo "fuzz: $target: FAILED; the end of its output:" >&2
    tail -n 60 "$log" >&2
    echo "fuzz: $target: inputs kept in $artifacts" >&2
    failed+=("$target")
  fi
done

# The loopback content server's request reader has its own fuzzer in Python.
if [ -f fuzz/content_server_request.py ]; then
  if python3 fuzz/content_server_request.py "$seconds" >"$work/content_server_request.log" 2>&1; then
    echo "fuzz: content_server_request.py: no failure"
  else
    echo "fuzz: content_server_request.py: FAILED; the end of its output:" >&2
    tail -n 60 "$work/content_server_request.log" >&2
    failed+=("content_server_request.py")
  fi
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds} s without a failure"
