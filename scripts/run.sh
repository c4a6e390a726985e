#!/usr/bin/env bash
# Set-up, build, and run the host shell with the plug-in, playing the demo scripts against the
# loopback content server: the session demo, the publishing run (the plug-in's main job) and the
# plug-in's state after start-up. The publishing run needs the plug-in's functions themselves, so
# the shell runs as publish-shell, the host shell with the plug-in linked in.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
build="${BUILD_DIR:-$here/build/release}"
# The build's progress goes to standard error, so that a first build on a fresh clone shows what
# it is doing while the shell's own output stays on standard output.
echo "run: building the plug-in and the host shell in $build" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j "$(nproc)" --target folionet host-shell publish-shell >&2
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
# The session demo (log in and off through the plug-in's dialog) against that server, the
# publishing run of the project "Spring catalogue", then the plug-in's start-up state.
server="http://127.0.0.1:$(cat "$work/port")/"
sed "s|@SERVER@|$server|" tools/host-shell/session.txt >"$work/script.txt"
sed "s|@SERVER@|$server|" tools/host-shell/publish.txt >>"$work/script.txt"
cat tools/host-shell/demo.txt >>"$work/script.txt"
status=0
"$build/document_builder/publish-shell" --root "$root" --script "$work/script.txt" "$@" || status=$?
echo "run: <root> above is $root: the documents, the book and the PDFs of the publishing run lie in its" \
  "folder CachedData/InDesignProjects/<server>/demo/0/prj-spring/ beside the publish file" >&2
exit "$status"
