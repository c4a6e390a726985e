#!/usr/bin/env bash
# scripts/run.sh asked for its usage (--help or -h, also after the demo's name) prints its own
# usage and starts nothing: no set-up, no build folder, no server, status 0. Arguments it does not
# take are refused the same way, with the usage on standard error and status 2.
#
# Usage: tests/run-script-usage.sh <repository root>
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

if [ "$failures" -gt 0 ]; then
  echo "run-script-usage: $failures failure(s)" >&2
  exit 1
fi
echo "run-script-usage: the usage is printed and nothing is started"
