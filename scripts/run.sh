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
# the plug-in's state after the run. Both run in publish-shell, the host shell with the plug-in
# linked in, whose own verbs the publishing run needs; options after the demo's name go to it.
# The files a run writes go to a new folder /tmp/folionet-<demo>.XXXXXX (QV_ROOT names another),
# which is kept for you to look at: the last lines name it and list the files.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# A relative QV_ROOT is taken from where the user stands, before the script changes folder.
case "${QV_ROOT:-}" in
  "" | /*) ;;
  *) QV_ROOT="$PWD/$QV_ROOT" ;;
esac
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
  publish   the session demo, the publishing run of the project "Spring catalogue" (prj-spring)
            and the plug-in's state after it (session.txt, publish.txt, demo.txt)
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
# A QV_ROOT the run cannot write into stops it before anything starts, with one line saying why.
if [ -n "${QV_ROOT:-}" ]; then
  why=""
  if [ -e "$QV_ROOT" ] && [ ! -d "$QV_ROOT" ]; then
    why="it is a file, not a folder"
  elif ! made="$(mkdir -p -- "$QV_ROOT" 2>&1)"; then
    why="the folder cannot be made (${made##*: })"
  elif ! probe="$(mktemp -p "$QV_ROOT" .run-probe.XXXXXX 2>&1)"; then
    why="nothing can be written in it (${probe##*: })"
  else
    rm -f -- "$probe"
  fi
  if [ -n "$why" ]; then
    echo "run: QV_ROOT $QV_ROOT cannot be used: $why" >&2
    exit 2
  fi
fi
# Ctrl-C stops the run where it is, from the set-up and the build on: the build, the shell and the
# server stop at once, nothing after them starts, and the run says so and ends with status 130; once
# the shell's folder exists it ends as any other, naming its folder and what it wrote (finish below).
status=1
trap 'status=130; echo "run: stopped by Ctrl-C" >&2; exit 130' INT
bash scripts/setup.sh run
build="${BUILD_DIR:-$here/build/release}"
if [ -n "${QV_PUBLISH_SHELL:-}" ]; then
  # A publish-shell built elsewhere (the tests' own build): nothing is built.
  shell="$QV_PUBLISH_SHELL"
else
  shell="$build/plugin/publish-shell"
  # The build's progress goes to standard error, so that a first build on a fresh clone shows what
  # it is doing while the shell's own output stays on standard output. Runs that share a build
  # folder build one after the other.
  mkdir -p "$build"
  exec 8>"$build/.run-build.lock"
  if ! flock -n 8; then
    echo "run: waiting for another run's build in $build to end" >&2
    flock 8
  fi
  if [ -f "$build/CMakeCache.txt" ]; then
    echo "run: building the plug-in and the host shell in $build" >&2
  else
    echo "run: building the plug-in and the host shell in $build for the first time: this takes several minutes" >&2
  fi
  # Warnings stop the tests' build (scripts/test.sh), not this one: a warning that only the optimiser
  # gives, and only some compiler versions, must not keep the shell from being built and run.
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=OFF >&2
  cmake --build "$build" -j "$(nproc)" --target folionet host-shell publish-shell >&2
  flock -u 8
fi
# The shell's file root: a new folder named for the demo, kept after the run.
root="${QV_ROOT:-$(mktemp -d "${TMPDIR:-/tmp}/folionet-$demo.XXXXXX")}"
kept="the folder is kept; remove it with: rm -r $root"
[ -n "${QV_ROOT:-}" ] && kept="the folder is yours (QV_ROOT)"
work="$(mktemp -d)"
# The run leaves the folder as it found it but for its results: it takes the server it adds to
# config.ini's WebHosts out again at its end, and a run into a reused folder first removes the
# server folder the run before it left there (named in the record below), whose server is gone.
config="$root/CachedData/InDesignFolionet/config.ini"
record="$root/.run-server-folder"
if [ -f "$record" ] && [ ! -L "$record" ]; then
  earlier="$(head -n 1 -- "$record")"
  if [[ "$earlier" =~ ^CachedData/InDesignProjects/127\.0\.0\.1_[0-9]+$ ]] && [ -d "$root/$earlier" ] &&
    [ ! -L "$root/$earlier" ]; then
    rm -rf -- "${root:?}/$earlier"
    echo "run: removed the server folder of the run before, $root/$earlier" >&2
  fi
  rm -f -- "$record"
fi
# Edits the value of WebHosts in config.ini's section IDFolionet: "has <server>" answers whether the
# list offers it, "remove <server>" takes it out.
web_hosts() {
  python3 - "$config" "$@" <<'PYTHON'
import os, sys
path, mode, server = sys.argv[1:4]
try:
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
except OSError:
    sys.exit(1)
section = None
for i, line in enumerate(lines):
    text = line.strip()
    if text.startswith("[") and text.endswith("]"):
        section = text[1:-1].strip().lower()
        continue
    if section != "idfolionet" or "=" not in line:
        continue
    key, value = line.split("=", 1)
    if key.strip().lower() != "webhosts":
        continue
    hosts = value.strip().split("|")
    if mode == "has":
        sys.exit(0 if server in hosts else 1)
    if server in hosts:
        lines[i] = key + "=" + "|".join(h for h in hosts if h != server)
        with open(path + ".run", "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        os.replace(path + ".run", path)
    sys.exit(0)
sys.exit(1)
PYTHON
}
# What this run wrote: the files below the root changed after this mark (an earlier run's files
# in a reused QV_ROOT are not this run's).
touch "$work/started"
port=""
offered=no
# Whatever happened, the run ends the same way: it names its folder and what it wrote there.
finish() {
  trap - EXIT
  # A second Ctrl-C does not cut the list short.
  trap '' INT
  if [ -n "$port" ]; then
    [ "$offered" = yes ] || web_hosts remove "http://127.0.0.1:$port/" || true
    [ -d "$root/CachedData/InDesignProjects/127.0.0.1_$port" ] &&
      echo "CachedData/InDesignProjects/127.0.0.1_$port" >"$record"
  fi
  echo "run: <root> above is $root ($kept)." >&2
  local folder="" written="" there=""
  # The publishing run writes beside the publish file, in the project's folder below this run's
  # server folder.
  [ "$demo" = publish ] && [ -n "$port" ] && folder="$root/CachedData/InDesignProjects/127.0.0.1_$port/demo/0/prj-spring"
  if [ -d "$root" ]; then
    written="$(find "$root" -type f -newer "$work/started" ! -path "$record" -printf '%p\n' 2>/dev/null | sort || true)"
  fi
  if [ -n "$folder" ]; then
    there="$(printf '%s\n' "$written" | while IFS= read -r file; do
      [ "$(dirname -- "$file")" = "$folder" ] && printf '%s\n' "${file#"$folder"/}"; done || true)"
    if [ -n "$there" ]; then
      echo "run: the publishing run wrote in $folder/, beside the publish file and what it names:" >&2
      printf '%s\n' "$there" | sed 's/^/run:   /' >&2
    else
      echo "run: the publishing run wrote nothing in $folder/" >&2
    fi
    written="$(printf '%s\n' "$written" | while IFS= read -r file; do
      [ -n "$file" ] && [ "$(dirname -- "$file")" != "$folder" ] && printf '%s\n' "$file"; done || true)"
  fi
  if [ -n "$written" ]; then
    if [ -n "$folder" ]; then echo "run: and elsewhere below <root>:" >&2; else echo "run: this run wrote, below <root>:" >&2; fi
    printf '%s\n' "$written" | while IFS= read -r file; do echo "run:   ${file#"$root"/}"; done >&2
  elif [ -z "$there" ]; then
    echo "run: this run wrote nothing below <root>" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
# The loopback content server with its demo data, on a free port of 127.0.0.1. It stops by itself
# when this script ends: its standard input is a pipe whose other end this script holds.
mkfifo "$work/server-stdin"
python3 tools/content-server/content_server.py --data tools/content-server/demo-data --port-file "$work/port" \
  --lifetime 600 --quiet <"$work/server-stdin" >/dev/null &
exec 3>"$work/server-stdin"
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "run: the content server did not start" >&2; exit 1; }
port="$(cat "$work/port")"
server="http://127.0.0.1:$port/"
offered=no
web_hosts has "$server" && offered=yes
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
  # project "Spring catalogue", then the plug-in's state after it.
  sed "s|@SERVER@|$server|" tools/host-shell/session.txt >"$work/script.txt"
  sed "s|@SERVER@|$server|" tools/host-shell/publish.txt >>"$work/script.txt"
  cat tools/host-shell/demo.txt >>"$work/script.txt"
fi
status=0
"$shell" --root "$root" --script "$work/script.txt" "$@" || status=$?
