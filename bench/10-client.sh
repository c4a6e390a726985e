#!/usr/bin/env bash
# Service client: decoding a large reply (runtime from memory, then the host string) against
# pugixml parsing the same bytes, a large request written against the same reference, and client
# calls against raw libcurl posts of the same request (envelope and headers, a new connection
# each, as the request's "Connection: close" asks) to a fast responder of the benchmark's own, with
# posts on one kept-open connection as a second figure. Prints one line per figure; decode and
# encode as "(ratio x reference)", where above 1 is slower than the reference, and the calls as
# "(ratio x the rate of ...)", where above 1 is faster. With --smoke: a small reply and few calls.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup client bench_client "$@"

if [ "$smoke" -eq 1 ]; then
  "$bench" --reply-mb 0.25 --runs 2 --calls 20
else
  "$bench" --reply-mb 5 --runs 7 --calls 500
fi
