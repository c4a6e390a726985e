#!/usr/bin/env bash
# Service client: decoding a large reply (runtime from memory, then the host string) against
# pugixml parsing the same bytes, a large request written against the same reference, and client
# calls against raw libcurl posts of the same envelope to the loopback content server. Prints one
# line per figure, "name: value (ratio x reference)"; a ratio above 1 means slower than the
# reference. With --smoke: a small reply and few calls.
set -euo pipefail

smoke=0
build_dir="${BENCH_BUILD_DIR:-}"
for arg in "$@"; do
  case "$arg" in
    --smoke) smoke=1 ;;
    *) if [ -z "$build_dir" ]; then build_dir="$arg"; fi ;;
  esac
done
if [ -z "$build_dir" ]; then
  echo "client: no build folder (set BENCH_BUILD_DIR)" >&2
  exit 2
fi
bench="$(find "$build_dir" -name bench_client -type f -perm -u+x | head -n 1)"
if [ -z "$bench" ]; then
  echo "client: bench_client not built in $build_dir" >&2
  exit 2
fi

if [ "$smoke" -eq 1 ]; then
  "$bench" --reply-mb 0.25 --runs 2 --calls 20
else
  "$bench" --reply-mb 5 --runs 7 --calls 500
fi
