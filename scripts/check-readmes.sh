#!/usr/bin/env bash
# Fails when a folder of the plug-in has no README.md, or when a README names a file that is not
# where it says, naming the README and the file. Checked: the top README.md, the README of every
# layer of cmake/layers.txt and those of tools/host-shell and tests/roundtrip. A name of a source
# file (.h, .cpp, .def, .sh, .cmake, .map) is found when it is a path from the README's folder or
# from the repository's root, a name under the README's folder, one of the host's headers the
# plug-in includes by name (host/include) or a header of the system's libraries (/usr/include).
#
# Usage: scripts/check-readmes.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

problems=0
readmes=(README.md tests/roundtrip/README.md)
# Folders besides the layers that have one.
for folder in tools/host-shell; do
  if [ -f "$folder/README.md" ]; then
    readmes+=("$folder/README.md")
  else
    echo "$folder/README.md: missing"
    problems=$((problems + 1))
  fi
done
while IFS= read -r entry || [ -n "$entry" ]; do
  [[ "$entry" =~ ^([a-z_]+): ]] || continue
  layer="${BASH_REMATCH[1]}"
  if [ ! -f "$layer/README.md" ]; then
    echo "$layer/README.md: missing (every layer of cmake/layers.txt has one)"
    problems=$((problems + 1))
  else
    readmes+=("$layer/README.md")
  fi
done <cmake/layers.txt

found() {  # folder name
  local folder="$1" name="$2"
  [ -e "$folder/$name" ] || [ -e "$name" ] || [ -e "host/include/$name" ] || [ -e "/usr/include/$name" ] && return 0
  [[ "$name" == */* ]] && return 1
  [ -n "$(find "$folder" -path "$folder/build" -prune -o -name "$name" -print -quit)" ]
}

for readme in "${readmes[@]}"; do
  [ -f "$readme" ] || continue
  folder="$(dirname "$readme")"
  while IFS= read -r name; do
    name="${name#./}"
    if ! found "$folder" "$name"; then
      echo "$readme: names \"$name\", which is not there"
      problems=$((problems + 1))
    fi
  done < <(grep -oE '[A-Za-z0-9_./-]*[A-Za-z0-9_]\.(h|cpp|def|sh|cmake|map)\b' "$readme" | sort -u)
done

if [ "$problems" -gt 0 ]; then
  echo "check-readmes: $problems README problem(s)" >&2
  exit 1
fi
