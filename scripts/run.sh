#!/usr/bin/env bash
# Set-up, build, and run the host shell with the plug-in loaded, playing the demo script
# (against the loopback content server where the script uses it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
build="${BUILD_DIR:-$here/build/release}"
# The build's progress goes to standard error, so that a first build on a fresh clone shows what
# it is doing while the shell's own output stays on standard output.
echo "run: building the plug-in and the host shell in $build" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j "$(nproc)" --target folionet host-shell >&2
root="${QV_ROOT:-$(mktemp -d)}"
# The loopback content server with its demo data, on a free port of 127.0.0.1. It stops by itself
# when this script ends: its standard input is a pipe whose other end this script holds.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/server-stdin"
python3 tools/content-server/content_server.py --data tools/content-server/demo-data --port-file "$work/port" \
  --lifetime 600 --quiet <"$work/server-stdin" >/dev/null &
exec 3>"$work/server-stdin"
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "run: the content server did not start" >&2; exit 1; }
# The session demo (log in and off through the plug-in's dialog) against that server, then the
# plug-in's start-up state.
sed "s|@SERVER@|http://127.0.0.1:$(cat "$work/port")/|" tools/host-shell/session.txt >"$work/script.txt"
cat tools/host-shell/demo.txt >>"$work/script.txt"
"$build/tools/host-shell/host-shell" --plugin "$build/plugin/libfolionet.so" --root "$root" --script "$work/script.txt" "$@"
