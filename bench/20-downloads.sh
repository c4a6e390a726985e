#!/usr/bin/env bash
# Download throughput: DownloadUrlToFile (bench_download) against `curl -s -o` fetching the same
# file from bench_file_server on 127.0.0.1, which hands the file to the socket with sendfile so
# that the server is not what is measured. Each is timed as a whole process, the two taking turns,
# best of five runs each (one with --smoke, which also uses a small file). Prints
# "downloads: Xs vs curl -o Ys (ratio)", where the ratio is our time over curl's: below 1.00x we
# are faster.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup downloads bench_download "$@"
command -v curl >/dev/null || { echo "downloads: the curl program is missing (scripts/setup.sh)" >&2; exit 2; }

if [ "$smoke" -eq 1 ]; then size_mb=4; runs=1; else size_mb=200; runs=5; fi

work="$(mktemp -d /tmp/qv-bench-downloads-XXXXXX)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/files" "$work/out"
head -c "$((size_mb * 1024 * 1024))" /dev/urandom > "$work/files/file.bin"

server="$(dirname "$bench")/bench_file_server"
[ -x "$server" ] || { echo "downloads: bench_file_server not built beside $bench" >&2; exit 2; }
"$server" "$work/files/file.bin" "$work/port" &
server_pid=$!
for _ in $(seq 1 200); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "downloads: the file server did not start" >&2; exit 1; }
url="http://127.0.0.1:$(cat "$work/port")/file.bin"

# The wall time in nanoseconds of a command that writes $work/out/file.bin, checked against the file.
timed() {
  rm -f "$work/out/file.bin"
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  cmp -s "$work/files/file.bin" "$work/out/file.bin" || { echo "downloads: $1 fetched a wrong file" >&2; exit 1; }
  echo $((end - start))
}

# The two take turns, so that both see the same conditions of the machine; the best of each counts.
ours=""; theirs=""
for _ in $(seq 1 "$runs"); do
  a=$(timed "$bench" "$url" "$work/out/file.bin")
  b=$(timed curl -s -o "$work/out/file.bin" "$url")
  if [ -z "$ours" ] || [ "$a" -lt "$ours" ]; then ours=$a; fi
  if [ -z "$theirs" ] || [ "$b" -lt "$theirs" ]; then theirs=$b; fi
done
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "downloads: %.3fs vs curl -o %.3fs (%.2fx the reference)\n", a / 1e9, b / 1e9, a / b }'
