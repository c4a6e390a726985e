#!/usr/bin/env bash
# Set-up, build, and run the host shell with the plug-in against the loopback content server.
#
#   bash scripts/run.sh [scenario|publish] [--resources <file>]
#   bash scripts/run.sh --help
#
# scenario (the default) plays the main scenario (tools/host-shell/scenario.txt): a user logs in,
# browses, opens a document, edits, saves and checks in a page, drops a content field onto the
# page, updates frames from the server, exports a PDF, makes a snapshot, deletes a page, logs off
# and shuts down. publish plays the session demo, the publishing run (the plug-in's main job) and
# the plug-in's state after start-up. Both run in publish-shell, the host shell with the plug-in
# linked in, whose own verbs the publishing run needs; options after the demo's name go to it.
# The files a run writes go to a new folder /tmp/folionet-<demo>.XXXXXX (QV_ROOT names another),
# which is kept for you to look at: the last lines name it and list the files.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
usage() {
  cat <<'USAGE'
usage: bash scripts/run.sh [scenario|publish] [--resources <file>]
       bash scripts/run.sh --help

Installs what is missing (scripts/setup.sh), builds the plug-in and the host shell in
build/release (BUILD_DIR names another folder), starts the loopback content server with its demo
data and plays a demo in publish-shell, printing each step and what the user saw:
  scenario  (the default) a user's day: log in, open, edit, save, check in, drop, update, export
            a PDF, snapshot, delete, log off (tools/host-shell/scenario.txt)
  publish   the session demo, the publishing run of the project "Spring catalogue" and the
            plug-in's state after start-up (session.txt, publish.txt, demo.txt)
The files the run writes go to a new folder /tmp/folionet-<demo>.XXXXXX (QV_ROOT names another);
the folder is kept, and the last lines name it and list its files. --resources is publish-shell's
option (another resource file of the plug-in). The status is 0 when every step succeeded.
USAGE
}
for argument in "$@"; do
  case "$argument" in
    -h|--help) usage; exit 0 ;;
  esac
done
demo=scenario
case "${1:-}" in
  scenario|publish) demo="$1"; shift ;;
esac
# Nothing is started for arguments the script does not take.
if ! { [ $# -eq 0 ] || { [ $# -eq 2 ] && [ "$1" = --resources ]; }; }; then
  echo "run: unknown arguments: $*" >&2
  usage >&2
  exit 2
fi
bash scripts/setup.sh
build="${BUILD_DIR:-$here/build/release}"
# The build's progress goes to standard error, so that a first build on a fresh clone shows what
# it is doing while the shell's own output stays on standard output.
echo "run: building the plug-in and the host shell in $build" >&2
# Warnings stop the tests' build (scripts/test.sh), not this one: a warning that only the optimiser
# gives, and only some compiler versions, must not keep the shell from being built and run.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=OFF >&2
cmake --build "$build" -j "$(nproc)" --target folionet host-shell publish-shell >&2
# The shell's file root: a new folder named for the demo, kept after the run.
root="${QV_ROOT:-$(mktemp -d "${TMPDIR:-/tmp}/folionet-$demo.XXXXXX")}"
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
server="http://127.0.0.1:$(cat "$work/port")/"
if [ "$demo" = scenario ]; then
  # The server's replies that the demo data does not give by itself (tools/host-shell/scenario-server.json),
  # through its control endpoint.
  sed "s|@SERVER@|$server|g" tools/host-shell/scenario-server.json | python3 -c '
import sys, urllib.request
request = urllib.request.Request(sys.argv[1] + "_control/script", data=sys.stdin.buffer.read(), method="POST")
urllib.request.urlopen(request).read()' "$server"
  sed "s|@SERVER@|$server|" tools/host-shell/scenario.txt >"$work/script.txt"
else
  # The session demo (log in and off through the plug-in's dialog), the publishing run of the
  # project "Spring catalogue", then the plug-in's start-up state.
  sed "s|@SERVER@|$server|" tools/host-shell/session.txt >"$work/script.txt"
  sed "s|@SERVER@|$server|" tools/host-shell/publish.txt >>"$work/script.txt"
  cat tools/host-shell/demo.txt >>"$work/script.txt"
fi
status=0
"$build/plugin/publish-shell" --root "$root" --script "$work/script.txt" "$@" || status=$?
kept="the folder is kept; remove it with: rm -r $root"
[ -n "${QV_ROOT:-}" ] && kept="the folder is yours (QV_ROOT)"
if [ "$demo" = scenario ]; then
  echo "run: <root> above is $root ($kept). Written there:" >&2
  find "$root" \( -name '*.pdf' -o -name '*.jpg' -o -name '*.indd' \) -type f -printf '%P\n' | sort |
    sed 's/^/run:   /' >&2
else
  # The publishing run writes beside the publish file, in the project's folder below the server's.
  folder="$(find "$root/CachedData/InDesignProjects" -path '*/demo/0/prj-spring' -type d 2>/dev/null | head -n 1)"
  echo "run: <root> above is $root ($kept)." >&2
  if [ -n "$folder" ]; then
    echo "run: the publishing run wrote in $folder/, beside the publish file and what it names:" >&2
    find "$folder" -maxdepth 1 -type f -printf '%P\n' | sort | sed 's/^/run:   /' >&2
  else
    echo "run: the publishing run wrote nothing: no folder of the project prj-spring below $root" >&2
  fi
fi
exit "$status"
