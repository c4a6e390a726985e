#!/usr/bin/env bash
# README.md's lines that play tools/host-shell/load.txt in host-shell (the host starting the
# publishing run through the plug-in's Load button), run as they are written there, from the
# repository's root, with BUILD_DIR naming the build folder: they end with status 0, and the
# transcript shows every step without a failure and the documents the Load's run opened, each of
# the session's server.
#
# Usage: tests/readme-load-recipe.sh <repository root> <build folder>
set -euo pipefail
root="$1"
build="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/qv-load-recipe-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "readme-load-recipe: $*" >&2; failures=$((failures + 1)); }

# The indented block that follows the paragraph naming tools/host-shell/load.txt.
recipe="$(awk '
  /tools\/host-shell\/load\.txt/ { named = 1 }
  named && /^    / { print substr($0, 5); inside = 1; next }
  inside { exit }
' "$root/README.md")"
if [ -z "$recipe" ]; then
  echo "readme-load-recipe: README.md has no lines that play tools/host-shell/load.txt" >&2
  exit 1
fi

status=0
(cd "$root" && BUILD_DIR="$build" TMPDIR="$scratch" timeout 600 bash -c "$recipe") \
  >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
out="$(cat "$scratch/out")"
[ "$status" -eq 0 ] || fail "the README's lines ended with status $status: $(cat "$scratch/err")"$'\n'"$out"

# Every verb of the script ran, in its order.
expected="$(grep -v '^#' "$root/tools/host-shell/load.txt" | grep . | sed 's/^login \([^ ]*\) \([^ ]*\) .*/login \1 \2 (password hidden)/')"
played="$(sed -n 's/^> //p' <<<"$out" | sed 's|http://127\.0\.0\.1:[0-9]*/|@SERVER@|')"
[ "$played" = "$expected" ] || fail "the steps played were:"$'\n'"$played"$'\n'"not:"$'\n'"$expected"
! grep -qE '^(host: |  alert \((error|warning)\))' <<<"$out" || fail "a step failed or warned:"$'\n'"$out"
[[ "$out" == *"  alert (information): \"You are logged in.\""* ]] || fail "the log-in did not succeed: $out"
# The Load's publishing run opened the project's documents, each recorded as of the session's server.
# The Load locks the pages the user does not hold: the documents with pages of the server's
# (chairs, lamps) are changed since the run saved them, the others are as saved.
for entry in contents.indd:saved chairs.indd:modified lamps.indd:modified workshop.indd:saved \
  price-list.indd:saved order-form.indd:saved; do
  document="${entry%%:*}"
  state="${entry#*:}"
  grep -qE "^document \"$document\" file <root>/CachedData/InDesignProjects/127\.0\.0\.1_([0-9]+)/demo/0/prj-spring/$document $state .*QuorvaneServer=\"127\.0\.0\.1_[0-9]+\"" <<<"$out" ||
    fail "the Load did not open $document of the session's server, $state"
done

if [ "$failures" -gt 0 ]; then
  echo "readme-load-recipe: $failures failure(s)" >&2
  exit 1
fi
echo "readme-load-recipe: the README's lines play the Load in host-shell"
