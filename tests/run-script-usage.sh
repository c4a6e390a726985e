#!/usr/bin/env bash
# scripts/run.sh asked for its usage (--help or -h, also after the demo's name) prints its own
# usage and starts nothing: no set-up, no build folder, no server, status 0. Arguments it does not
# take are refused the same way, with the usage on standard error and status 2.
# Given a built publish-shell, it also plays runs that go wrong and runs into a reused folder: each
# ends the same way, naming its folder and only what this run wrote there.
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
  # A QV_ROOT that is a file, or below one, cannot be written at all.
  touch "$scratch/a-file"
  for qvroot in "$scratch/a-file" "$scratch/a-file/below"; do
    played fail "$scratch" "$qvroot" publish
    [[ "$err" == *"run: <root> above is $qvroot (the folder is yours (QV_ROOT))."*"run: this run wrote nothing below <root>"* ]] ||
      fail "the run into $qvroot did not end by naming its folder: $err"
  done
  # Two runs into one folder: the second names and lists its own folder and files only.
  played 0 "$scratch" "$scratch/reused" publish
  first="$(sed -n 's|^run: the publishing run wrote in \(.*\)/, beside.*|\1|p' <<<"$err")"
  [ -n "$first" ] && [ -f "$first/spring-catalogue.pdf" ] || fail "the first run named no folder with its PDF: $err"
  played 0 "$scratch" "$scratch/reused" publish
  second="$(sed -n 's|^run: the publishing run wrote in \(.*\)/, beside.*|\1|p' <<<"$err")"
  [ -n "$second" ] && [ "$second" != "$first" ] || fail "the second run named the first run's folder: $err"
  first_port="$(basename "$(dirname "$(dirname "$(dirname "$first")")")")"
  [[ "$err" != *"$first_port"* ]] || fail "the second run listed the first run's files: $err"
fi

if [ "$failures" -gt 0 ]; then
  echo "run-script-usage: $failures failure(s)" >&2
  exit 1
fi
echo "run-script-usage: the usage is printed and nothing is started"
