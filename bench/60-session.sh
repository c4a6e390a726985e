#!/usr/bin/env bash
# A long session in one host shell: 2,000 cycles of checking the demo brochure's cover page out,
# typing its title, saving it and checking it in, every step a script verb, against the loopback
# content server as the host shell's demo starts it (bench_session). Prints the time a cycle (and
# of the first and the last quarter of the cycles: flat is the goal) and the memory each cycle
# adds to the shell and to the server after the first quarter (flat is the goal: 0 KB a cycle).
# With --smoke: 20 cycles. A run that does not end within BENCH_SESSION_TIMEOUT seconds (1200 by
# default) is reported as such.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup session bench_session "$@"

if [ "$smoke" -eq 1 ]; then cycles=20; else cycles=2000; fi
timeout_s="${BENCH_SESSION_TIMEOUT:-1200}"

work="$(mktemp -d /tmp/qv-bench-session-XXXXXX)"
trap 'rm -rf "$work"' EXIT
if ! timeout "$timeout_s" "$bench" "$cycles" --folder "$work"; then
  echo "session: the $cycles cycles did not end well within ${timeout_s}s" >&2
  exit 1
fi
