#!/usr/bin/env bash
# Fails when a source of the plug-in carries a note that a piece of it is unfinished, in a comment
# or a message: one of the phrases below, in any case, as whole words ("stubborn" is no "stub").
# Read: the .cpp and .h files of every layer of cmake/layers.txt, their tests/ folders left out.
# Each finding is printed as file:line: text.
#
# Usage: scripts/check-unfinished.sh [repository root]
# scripts/check-unfinished-selftest.sh shows what it catches and what it passes.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

phrases=("behaviour arrives" "not built" "not implemented" "todo" "fixme" "stub")

layers=()
while IFS= read -r entry || [ -n "$entry" ]; do
  [[ "$entry" =~ ^([a-z_]+): ]] && layers+=("${BASH_REMATCH[1]}")
done <cmake/layers.txt
if [ "${#layers[@]}" -eq 0 ]; then
  echo "check-unfinished: cmake/layers.txt names no layer" >&2
  exit 2
fi

files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  find "${layers[@]}" -path '*/tests' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${#files[@]}" -eq 0 ]; then
  echo "check-unfinished: the layers hold no source" >&2
  exit 2
fi

patterns=()
for phrase in "${phrases[@]}"; do patterns+=(-e "$phrase"); done
# Bytes, not characters: a letter beyond ASCII neither makes nor ends a word, as in the sources'
# own encoding.
if found="$(LC_ALL=C grep -n -H -i -w "${patterns[@]}" -- "${files[@]}")"; then
  echo "$found"
  echo "check-unfinished: $(printf '%s\n' "$found" | wc -l) line(s) of ${#files[@]} sources are marked unfinished" >&2
  exit 1
fi
echo "check-unfinished: none of ${#files[@]} sources is marked unfinished"
