#!/usr/bin/env bash
# scripts/setup.sh against stand-ins of the package query, the user id, sudo and apt-get (a folder
# of them is the whole PATH): what it installs for each use, and what it says when it cannot.
#   - every package there: nothing printed, nothing installed, status 0;
#   - as a user without sudo: the missing packages named, and the one command that installs them,
#     status 1, nothing installed;
#   - with sudo: the missing packages installed through it;
#   - "run" needs no package of the tests alone (poppler-utils, qpdf).
#
# Usage: tests/setup-script.sh <repository root>
set -euo pipefail
root="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/qv-setup-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
bash_path="$(command -v bash)"

failures=0
fail() { echo "setup-script: $*" >&2; failures=$((failures + 1)); }

bin="$scratch/bin"
mkdir -p "$bin"
ln -s "$(command -v grep)" "$bin/grep"
# The package query answers "installed" for every package but those in $MISSING.
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/sh
for p; do :; done
case " $MISSING " in *" $p "*) exit 1 ;; esac
printf 'install ok installed'
EOF
cat >"$bin/id" <<'EOF'
#!/bin/sh
echo "$USER_ID"
EOF
cat >"$bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
EOF
cat >"$scratch/sudo" <<'EOF'
#!/bin/sh
echo "sudo $1" >>"$CALLS"
"$@"
EOF
chmod +x "$bin/dpkg-query" "$bin/id" "$bin/apt-get" "$scratch/sudo"

setup() {  # expected status, missing packages, user id, sudo (yes/no), arguments...; sets out, err, calls
  local expected="$1" missing="$2" user="$3" sudo="$4" status=0
  shift 4
  rm -f "$scratch/calls" "$bin/sudo"
  [ "$sudo" = yes ] && ln -s "$scratch/sudo" "$bin/sudo"
  MISSING="$missing" USER_ID="$user" CALLS="$scratch/calls" PATH="$bin" \
    "$bash_path" "$root/scripts/setup.sh" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  out="$(cat "$scratch/out")"
  err="$(cat "$scratch/err")"
  calls="$(cat "$scratch/calls" 2>/dev/null || true)"
  [ "$status" -eq "$expected" ] || fail "setup.sh $* (missing: $missing, user $user, sudo $sudo): status $status, $expected expected: $err"
}

setup 0 "" 1000 no
[ -z "$out$err$calls" ] || fail "with every package there it said or did something: $out$err$calls"

setup 1 "libcairo2-dev python3" 1000 no
[[ "$err" == *"these Debian packages are missing: libcairo2-dev python3"* ]] || fail "the missing packages were not named: $err"
[[ "$err" == *"su -c 'apt-get update && apt-get install -y --no-install-recommends libcairo2-dev python3'"* ]] ||
  fail "the command that installs them was not given: $err"
[ "$(grep -c . <<<"$err")" -eq 2 ] || fail "more than the two lines were said: $err"
[ -z "$calls" ] || fail "something was run without root: $calls"
[ -z "$out" ] || fail "standard output was written: $out"

setup 0 "python3" 1000 yes
[[ "$calls" == *"sudo apt-get"*"apt-get install -y -q --no-install-recommends python3"* ]] ||
  fail "with sudo the package was not installed through it: $calls"

setup 0 "python3" 0 no
[[ "$calls" == "apt-get update -qq"*"apt-get install -y -q --no-install-recommends python3" ]] ||
  fail "as root the package was not installed: $calls"

# The tests' PDF reader is no part of what the demo needs.
setup 0 "poppler-utils qpdf" 1000 no run
[ -z "$err$calls" ] || fail "run asked for a package only the tests use: $err$calls"
setup 1 "poppler-utils qpdf" 1000 no
[[ "$err" == *"missing: poppler-utils qpdf"* ]] || fail "the tests' packages were not asked for: $err"

setup 2 "" 1000 no bogus
[[ "$err" == "usage: bash scripts/setup.sh [run|fuzz]" ]] || fail "an unknown argument was not refused: $err"

if [ "$failures" -gt 0 ]; then
  echo "setup-script: $failures failure(s)" >&2
  exit 1
fi
echo "setup-script: set-up installs what each use needs, and says how when it cannot"
