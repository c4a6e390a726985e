#!/usr/bin/env bash
# scripts/run.sh asked for its usage (--help or -h, also after the demo's name) prints its own
# usage and starts nothing: no set-up, no build folder, no server, status 0. Arguments it does not
# take are refused the same way, with the usage on standard error and status 2.
# Given a built publish-shell, it also plays runs that go wrong, runs into a reused folder and a run
# stopped by Ctrl-C: each ends the same way, naming its folder and only what this run wrote there.
# A run stopped by Ctrl-C during its first build ends by saying so, with status 130.
#
# Usage: tests/run-script-usage.sh <repository root> [<publish-shell>]
set -euo pipefail
root="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/qv-run-usage-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
build="$scratch/build"  # must not appear

failures=0
fail() { echo "run-script-usage: $*" >&2; failures=$((failures + 1)); }

run() {  # expected status, arguments...; sets out and err
  local expected="$1" status=0
  shift
  BUILD_DIR="$build" bash "$root/scripts/run.sh" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  out="$(cat "$scratch/out")"
  err="$(cat "$scratch/err")"
  [ "$status" -eq "$expected" ] || fail "run.sh $*: status $status, $expected expected"
}

for arguments in "--help" "-h" "publish --help" "scenario -h"; do
  # shellcheck disable=SC2086
  run 0 $arguments
  [[ "$out" == "usage: bash scripts/run.sh [scenario|publish]"* ]] || fail "run.sh $arguments printed: $out"
  [ -z "$err" ] || fail "run.sh $arguments wrote to standard error: $err"
done
for arguments in "bogus" "publish --root /tmp" "scenario --resources"; do
  # shellcheck disable=SC2086
  run 2 $arguments
  [[ "$err" == "run: unknown arguments: "*"usage: bash scripts/run.sh"* ]] || fail "run.sh $arguments said: $err"
  [ -z "$out" ] || fail "run.sh $arguments printed: $out"
done
# A QV_ROOT that cannot be used stops the run before anything starts, with one line naming it and
# why: no set-up, no build folder, no server, status 2.
touch "$scratch/a-file"
roots=("$scratch/a-file|it is a file, not a folder"
       "$scratch/a-file/below|the folder cannot be made (Not a directory)"
       "/proc/nope|the folder cannot be made (No such file or directory)")
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$scratch/read-only"
  chmod 555 "$scratch/read-only"
  roots+=("$scratch/read-only|nothing can be written in it (Permission denied)")
fi
for entry in "${roots[@]}"; do
  qvroot="${entry%%|*}"
  status=0
  QV_ROOT="$qvroot" BUILD_DIR="$build" bash "$root/scripts/run.sh" publish >"$scratch/out" 2>"$scratch/err" </dev/null ||
    status=$?
  [ "$status" -eq 2 ] || fail "run.sh with QV_ROOT=$qvroot: status $status, 2 expected"
  [ "$(cat "$scratch/err")" = "run: QV_ROOT $qvroot cannot be used: ${entry#*|}" ] ||
    fail "run.sh with QV_ROOT=$qvroot said: $(cat "$scratch/err")"
  [ ! -s "$scratch/out" ] || fail "run.sh with QV_ROOT=$qvroot printed: $(cat "$scratch/out")"
done
[ ! -e "$build" ] || fail "a build folder was made"

shell="${2:-}"
if [ -n "$shell" ]; then
  played() {  # expected status ("fail" for any but 0), folder to run from, QV_ROOT, arguments...
    local expected="$1" from="$2" qvroot="$3" status=0
    shift 3
    (cd "$from" && QV_ROOT="$qvroot" QV_PUBLISH_SHELL="$shell" bash "$root/scripts/run.sh" "$@" \
      >"$scratch/out" 2>"$scratch/err" </dev/null) || status=$?
    out="$(cat "$scratch/out")"
    err="$(cat "$scratch/err")"
    if [ "$expected" = fail ]; then
      [ "$status" -ne 0 ] || fail "run.sh $* with QV_ROOT=$qvroot: status 0"
    else
      [ "$status" -eq "$expected" ] || fail "run.sh $* with QV_ROOT=$qvroot: status $status, $expected expected: $err"
    fi
  }
  mkdir -p "$scratch/here"
  # A resource file that is not there: the shell fails, and the run still names its folder, taken
  # relative to where the user stands, and says that nothing of the publishing run was written.
  played fail "$scratch/here" relative publish --resources /nonexistent
  [[ "$err" == *"run: <root> above is $scratch/here/relative (the folder is yours (QV_ROOT))."* ]] ||
    fail "a relative QV_ROOT was not named from where the user stands: $err"
  [[ "$err" == *"run: the publishing run wrote nothing in $scratch/here/relative/CachedData/InDesignProjects/127.0.0.1_"* ]] ||
    fail "the failed run did not say that the publishing run wrote nothing: $err"
  # Two runs into one folder: the second names and lists its own folder and files only. Each takes
  # its server out of the log-in list again, and the second first removes the first's server
  # folder, whose server is gone; what the user had in the folder stays.
  mkdir -p "$scratch/reused/mine"
  echo kept >"$scratch/reused/mine/notes.txt"
  web_hosts() { sed -n 's/^WebHosts=//p' "$scratch/reused/CachedData/InDesignFolionet/config.ini"; }
  played 0 "$scratch" "$scratch/reused" publish
  first="$(sed -n 's|^run: the publishing run wrote in \(.*\)/, beside.*|\1|p' <<<"$err")"
  [ -n "$first" ] && [ -f "$first/spring-catalogue.pdf" ] || fail "the first run named no folder with its PDF: $err"
  first_server="$(dirname "$(dirname "$(dirname "$first")")")"
  [ "$(web_hosts)" = localhost ] || fail "the first run left its server in WebHosts: $(web_hosts)"
  played 0 "$scratch" "$scratch/reused" publish
  second="$(sed -n 's|^run: the publishing run wrote in \(.*\)/, beside.*|\1|p' <<<"$err")"
  [ -n "$second" ] && [ "$second" != "$first" ] || fail "the second run named the first run's folder: $err"
  [ -f "$second/spring-catalogue.pdf" ] || fail "the second run's PDF is not there: $err"
  [[ "$err" == *"run: removed the server folder of the run before, $first_server"$'\n'* ]] ||
    fail "the second run did not say that it removed the first's server folder: $err"
  [ ! -e "$first_server" ] || fail "the first run's server folder is still there"
  [ "$(cat "$scratch/reused/mine/notes.txt")" = kept ] || fail "the user's own file did not stay"
  [ "$(web_hosts)" = localhost ] || fail "the runs left their servers in WebHosts: $(web_hosts)"
  [ -z "$(grep '^run:   ' <<<"$err" | grep -F "$(basename "$first_server")")" ] ||
    fail "the second run listed the first run's files: $err"
  # Ctrl-C while the shell plays, its transcript going into a file: the file ends with a whole
  # line, nothing more is played, and the run says it was stopped and ends as any other, naming its
  # folder and taking its server out of WebHosts, with status 130. Ctrl-C reaches every process of
  # the run, as a terminal sends it: the run is started as a job of its own.
  # The transcripts of the runs before go first, so that the wait below reads this run's own.
  rm -f "$scratch/out" "$scratch/err"
  set -m
  (cd "$scratch" && QV_ROOT="$scratch/stopped" QV_PUBLISH_SHELL="$shell" exec bash "$root/scripts/run.sh" publish \
    >"$scratch/out" 2>"$scratch/err" </dev/null) &
  job=$!
  set +m
  deadline=$((SECONDS + 300))
  until grep -qs '^> download publish' "$scratch/out" || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
  kill -INT -- "-$job"
  status=0
  wait "$job" || status=$?
  out="$(cat "$scratch/out")"
  err="$(cat "$scratch/err")"
  [ "$status" -eq 130 ] || fail "run.sh stopped by Ctrl-C: status $status, 130 expected: $err"
  [ "$(tail -c 1 "$scratch/out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the transcript ends in a cut line: $(tail -n 1 <<<"$out")"
  grep -qx '> download publish prj-spring' "$scratch/out" || fail "the transcript lacks the step under way: $out"
  [[ "$out" != *"steps of the script failed"* ]] || fail "the run went on after Ctrl-C: $out"
  [[ "$err" == *"run: stopped by Ctrl-C"$'\n'"run: <root> above is $scratch/stopped (the folder is yours (QV_ROOT))."* ]] ||
    fail "the run stopped by Ctrl-C did not say so and name its folder: $err"
  [ "$(sed -n 's/^WebHosts=//p' "$scratch/stopped/CachedData/InDesignFolionet/config.ini")" = localhost ] ||
    fail "the run stopped by Ctrl-C left its server in WebHosts"
  # Ctrl-C during the first build, in a build folder of its own: the build stops, and the run says
  # so last, after whatever the build said, with status 130; no shell and no server were started.
  rm -f "$scratch/out" "$scratch/err"
  set -m
  (cd "$scratch" && QV_ROOT="$scratch/unbuilt" BUILD_DIR="$scratch/first-build" exec bash "$root/scripts/run.sh" \
    publish >"$scratch/out" 2>"$scratch/err" </dev/null) &
  job=$!
  set +m
  deadline=$((SECONDS + 300))
  until grep -Eqs '^\[ *[0-9]+(%|/[0-9]+)\]' "$scratch/err" || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
  grep -Eqs '^\[ *[0-9]+(%|/[0-9]+)\]' "$scratch/err" || fail "the first build showed no progress: $(cat "$scratch/err")"
  kill -INT -- "-$job"
  status=0
  wait "$job" || status=$?
  [ "$status" -eq 130 ] || fail "run.sh stopped by Ctrl-C during the build: status $status, 130 expected"
  [ "$(tail -n 1 "$scratch/err")" = "run: stopped by Ctrl-C" ] ||
    fail "the run stopped during the build did not end by saying so: $(tail -n 5 "$scratch/err")"
  [ ! -s "$scratch/out" ] || fail "the run stopped during the build printed: $(cat "$scratch/out")"
fi

if [ "$failures" -gt 0 ]; then
  echo "run-script-usage: $failures failure(s)" >&2
  exit 1
fi
echo "run-script-usage: the usage is printed and nothing is started"
