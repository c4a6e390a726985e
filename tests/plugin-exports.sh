#!/usr/bin/env bash
# The plug-in library's dynamic symbol table holds what plugin/exports.map lists and nothing else:
# the entry the host calls (GetPlugIn) and the callbacks the SOAP runtime looks up by name. A
# symbol of the layers linked in that leaked out, or a listed one that went missing, is named.
#
# Usage: tests/plugin-exports.sh <repository root> <libfolionet.so>
set -euo pipefail
root="$1"
library="$2"
listed="$(sed -n '/global:/,/local:/p' "$root/plugin/exports.map" |
  sed -n -e 's/^ *"\(.*\)";$/\1/p' -e 's/^ *\([A-Za-z_][A-Za-z0-9_]*\);$/\1/p' | sort)"
exported="$(nm -DC --defined-only "$library" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort)"
if ! grep -qx GetPlugIn <<<"$listed"; then
  echo "plugin-exports: plugin/exports.map does not list GetPlugIn" >&2
  exit 1
fi
if [ "$listed" != "$exported" ]; then
  echo "plugin-exports: $library exports what plugin/exports.map does not list (>) or lacks what it lists (<):" >&2
  diff <(echo "$listed") <(echo "$exported") | grep '^[<>]' >&2
  exit 1
fi
echo "plugin-exports: $(wc -l <<<"$exported") symbols, as plugin/exports.map lists them"
