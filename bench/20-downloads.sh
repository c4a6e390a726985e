#!/usr/bin/env bash
# Download throughput: DownloadUrlToFile (bench_download) against `curl -s -o` fetching the same
# file from a plain HTTP server on 127.0.0.1. Each is timed as a whole process, best of three runs
# (one with --smoke, which also uses a small file). Prints "downloads: Xs vs curl Ys (ratio)",
# where the ratio is our time over curl's: below 1.00x we are faster.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup downloads bench_download "$@"
command -v curl >/dev/null || { echo "downloads: the curl program is missing (scripts/setup.sh)" >&2; exit 2; }

if [ "$smoke" -eq 1 ]; then size_mb=4; runs=1; else size_mb=200; runs=3; fi

work="$(mktemp -d /tmp/qv-bench-downloads-XXXXXX)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/files" "$work/out"
head -c "$((size_mb * 1024 * 1024))" /dev/urandom > "$work/files/file.bin"

# A plain file server on a free port of 127.0.0.1; the port is written under a temporary name and
# renamed, so that it is never read half-written.
python3 - "$work/files" "$work/port" <<'PY' >/dev/null 2>&1 &
import functools, http.server, os, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *args: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()
PY
server_pid=$!
for _ in $(seq 1 200); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "downloads: the file server did not start" >&2; exit 1; }
url="http://127.0.0.1:$(cat "$work/port")/file.bin"

# Best wall time in seconds of `runs` runs of a command that writes $work/out/file.bin.
best_of() {
  local best=""
  for _ in $(seq 1 "$runs"); do
    rm -f "$work/out/file.bin"
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    cmp -s "$work/files/file.bin" "$work/out/file.bin" || { echo "downloads: $1 fetched a wrong file" >&2; exit 1; }
    local took=$((end - start))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$best"
}

ours=$(best_of "$bench" "$url" "$work/out/file.bin")
theirs=$(best_of curl -s -o "$work/out/file.bin" "$url")
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "downloads: %.3fs vs curl -o %.3fs (%.2fx the reference)\n", a / 1e9, b / 1e9, a / b }'
