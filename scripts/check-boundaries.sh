#!/usr/bin/env bash
# Fails on an #include that crosses a boundary of the code base, naming file and line:
#   - plug-in code including the host's internals or test support (host/src, host/testing, src/);
#   - the host (host/include, host/src, host/testing) or the host shell including plug-in headers;
#   - plug-in production code (not its tests, nor demo programs that play the host) including the
#     stand-in's own control headers
#     (host/<name>.h other than the platform calls of WinApi.h and the transcoding of Unicode.h:
#     the journal, failures, faults, scripted user, session, object model, loader and the like are
#     what a real host's SDK does not offer);
#   - the service layer (service_messages, service_bindings, service_client) including a later
#     folder (plugin, page_builder, document_builder, document_sync, panels, panel_commands).
# Usage: scripts/check-boundaries.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

plugin_folders=(service_messages service_bindings service_client plugin page_builder document_builder
                document_sync panels panel_commands)
service_folders=(service_messages service_bindings service_client)
later_folders=(plugin page_builder document_builder document_sync panels panel_commands)
# The host headers a plug-in's production code may include besides host/include's top level.
sdk_host_headers=(host/WinApi.h host/Unicode.h)

join() { local IFS='|'; echo "$*"; }
plugin_re="^($(join "${plugin_folders[@]}"))/"
later_re="^($(join "${later_folders[@]}"))/"
sdk_re="^($(join "${sdk_host_headers[@]}" | sed 's/\./\\./g'))$"

violations=0
report() {  # file line included-path message
  echo "$1:$2: includes \"$3\": $4"
  violations=$((violations + 1))
}

# Every quoted include of the files under the given folders: "file<TAB>line<TAB>path".
includes() {
  local dirs=()
  for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -eq 0 ] && return 0
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.def' \
       '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "${dirs[@]}" |
    sed -E 's/^([^:]+):([0-9]+):.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1\t\2\t\3/'
}

while IFS=$'\t' read -r file line path; do
  [ -n "$file" ] || continue
  top="${file%%/*}"
  if [[ "$path" =~ ^(host/src/|host/testing/|src/) ]]; then
    report "$file" "$line" "$path" "plug-in code reaches the host's internals or test support"
  elif [[ "$file" != */tests/* && "$file" != */demo/* && "$path" == host/* && ! "$path" =~ $sdk_re ]]; then
    report "$file" "$line" "$path" "plug-in code uses a control header of the host stand-in"
  fi
  for s in "${service_folders[@]}"; do
    if [ "$top" = "$s" ] && [[ "$path" =~ $later_re ]]; then
      report "$file" "$line" "$path" "the service layer depends on a later folder"
    fi
  done
done < <(includes "${plugin_folders[@]}")

while IFS=$'\t' read -r file line path; do
  [ -n "$file" ] || continue
  if [[ "$path" =~ $plugin_re ]]; then
    case "$file" in
      tools/*) report "$file" "$line" "$path" "the host shell depends on the plug-in's headers" ;;
      *) report "$file" "$line" "$path" "the host depends on the plug-in" ;;
    esac
  fi
done < <(includes host/include host/src host/testing tools/host-shell)

if [ "$violations" -gt 0 ]; then
  echo "check-boundaries: $violations include(s) cross a boundary" >&2
  exit 1
fi
