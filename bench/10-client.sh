#!/usr/bin/env bash
# Service client: decoding a large reply (runtime from memory, then the host string) against
# pugixml parsing the same bytes, a large request written against the same reference, and client
# calls against raw libcurl posts of the same envelope to the loopback content server. Prints one
# line per figure, "name: value (ratio x reference)"; a ratio above 1 means slower than the
# reference. With --smoke: a small reply and few calls.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup client bench_client "$@"

if [ "$smoke" -eq 1 ]; then
  "$bench" --reply-mb 0.25 --runs 2 --calls 20
else
  "$bench" --reply-mb 5 --runs 7 --calls 500
fi
