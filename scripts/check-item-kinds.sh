#!/usr/bin/env bash
# Fails on a string literal that spells an item kind's server name ("P_..." in any case) in the
# plug-in's production code outside the one table of kinds and the wire code. Kinds are the
# enumeration ItemKind (document_helpers/ItemKind.h); a name the server gives becomes a kind through
# ParseItemKind and a kind goes back to the server as its WireName, so no other code spells them.
#
# Checked: every C++ file (.cpp, .h, .def) of the layers named in cmake/layers.txt, not their
# tests/ or demo folders. Allowed: document_helpers/ItemKinds.def (the table) and the wire code,
# service_messages/, service_bindings/ and service_client/. A literal found is reported as
# "file:line: text".
#
# Usage: scripts/check-item-kinds.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

table=cmake/layers.txt
if [[ ! -f "$table" ]]; then
  echo "check-item-kinds: $root/$table, the table of the layers, is missing" >&2
  exit 2
fi
wire=(service_messages service_bindings service_client)

layers=()
while IFS= read -r line; do
  line="${line%%#*}"
  [[ "$line" == *:* ]] || continue
  layer="${line%%:*}"
  layer="${layer//[[:space:]]/}"
  [[ -n "$layer" ]] && layers+=("$layer")
done <"$table"

found=0
for layer in "${layers[@]}"; do
  [[ " ${wire[*]} " == *" $layer "* ]] && continue
  [[ -d "$layer" ]] || continue
  while IFS= read -r -d '' file; do
    [[ "$file" == document_helpers/ItemKinds.def ]] && continue
    if hits="$(grep -nE '"[Pp]_[A-Za-z]' "$file")"; then
      while IFS= read -r hit; do
        echo "$file:$hit"
        found=$((found + 1))
      done <<<"$hits"
    fi
  done < <(find "$layer" \( -path '*/tests' -o -path '*/demo' \) -prune -o -type f \
             \( -name '*.cpp' -o -name '*.h' -o -name '*.def' \) -print0 | sort -z)
done

if ((found > 0)); then
  echo "check-item-kinds: $found item-kind name(s) spelled outside ItemKinds.def and the wire code;" \
       "use ItemKind, ParseItemKind and WireName" >&2
  exit 1
fi
echo "check-item-kinds: no item-kind name outside ItemKinds.def and the wire code"
