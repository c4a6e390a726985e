#!/usr/bin/env bash
# Shows that scripts/check-unfinished.sh finds each phrase as whole words in any case, in a
# comment or a message, and passes words that only hold one, the tests' own files and folders that
# are no layer: builds a small tree in a temporary folder, runs the check on it and compares the
# lines it reports with the lines each case expects. Exits non-zero, naming the case, when a note
# is missed, a line that holds none is reported, or the check's exit status is wrong.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(mktemp -d "${TMPDIR:-/tmp}/qv-unfinished-XXXXXX")"
trap 'rm -rf "$tree"' EXIT

failures=0
fail() { echo "check-unfinished-selftest: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$tree/cmake" "$tree/base/tests" "$tree/panels" "$tree/tools"
printf '# the layers\nbase:\npanels: base\n' >"$tree/cmake/layers.txt"

# file|line|reported (yes or no)
cases=(
  "base/Reader.cpp|// TODO: read the rest|yes"
  "base/Reader.h|  // a todo: x|yes"
  "panels/View.cpp|  Alert(\"Not Implemented\");|yes"
  "panels/View.h|// FIXME the order|yes"
  "panels/Model.cpp|// A stub until the server answers.|yes"
  "panels/Model.h|// The behaviour arrives with the next server.|yes"
  "base/Words.cpp|// todos and stubborn stubs stay: no phrase as a whole word|no"
  "base/Names.h|int stub_count = 0;  // a name that holds the word|no"
  "base/Built.cpp|// The page is built; nothing is left not_built.|no"
  "base/tests/ReaderTest.cpp|// TODO in a test|no"
  "base/Notes.txt|TODO in a file that is no source|no"
  "tools/Tool.cpp|// TODO in a folder that is no layer|no"
)
for row in "${cases[@]}"; do
  IFS='|' read -r file line _ <<<"$row"
  printf '%s\n' "$line" >>"$tree/$file"
done

status=0
report="$(bash "$here/check-unfinished.sh" "$tree" 2>/dev/null)" || status=$?
[ "$status" -eq 1 ] || fail "the check's exit status on a tree with notes is $status, not 1"
for row in "${cases[@]}"; do
  IFS='|' read -r file line reported <<<"$row"
  if grep -qF -- "$file:1:$line" <<<"$report"; then
    [ "$reported" = yes ] || fail "reported a line without a note: $file: $line"
  else
    [ "$reported" = no ] || fail "missed the note of $file: $line"
  fi
done

# The same tree without its notes passes.
for row in "${cases[@]}"; do
  IFS='|' read -r file _ reported <<<"$row"
  [ "$reported" = yes ] && rm -f "$tree/$file"
done
bash "$here/check-unfinished.sh" "$tree" >/dev/null 2>&1 || fail "the check refused a tree without notes"

if [ "$failures" -gt 0 ]; then
  echo "check-unfinished-selftest: $failures failure(s)" >&2
  exit 1
fi
echo "check-unfinished-selftest: every note is caught, every line without one passes"
