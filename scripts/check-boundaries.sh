#!/usr/bin/env bash
# Fails on an #include ("..." or <...>) that crosses a boundary of the code base, naming file,
# line and the rule. The plug-in's folders are layers, listed from the bottom up with the layers
# each may use in cmake/layers.txt (the one list of them, which the build reads too).
#
# Rules, for every C++ file of the repository (plug-in folders with their tests and demos, host/,
# tools/, tests/, bench/, fuzz/):
#   - layer graph: a layer's production code includes headers of its own folder and of the layers
#     its line of the table names, nothing of another layer; its tests and demo programs may
#     include any layer before it (they link what they check with); tests/ (the whole plug-in's
#     tests) may include every layer. An include of a later layer is reported as such;
#   - each layer uses what its line names: a layer named there that the layer's production code
#     never includes is reported at the table's line (a library links what it calls, no more);
#   - host boundary: nothing outside host/ includes the stand-in's internals or test support by
#     path (host/src/..., host/testing/..., src/...); test support is reached through the test
#     programs' include path ("HostTest.h");
#   - plug-in production code (not its tests, nor demo programs that play the host) includes no
#     control header of the host stand-in (host/<name>.h other than the platform calls of WinApi.h
#     and the transcoding of Unicode.h: the journal, failures, faults, scripted user, session,
#     object model, loader, the platform helpers only the stand-in has (StandInPlatform.h) and the
#     like are what a real host's SDK does not offer), and names none of those platform helpers
#     (host::<name> of a name StandInPlatform.h declares);
#   - the host (host/) and the host shell (tools/host-shell) include no plug-in header; the host
#     shell may include the tables of widget, action, interface and class names (WidgetIds.def,
#     ActionIds.def, ClassIds.def) and that of the implementation classes (Implementations.def),
#     which hold names and numbers only, so that it prints what the host reports by the names the
#     plug-in gives;
#   - no relative include climbs out of the top folder it is made in ("../").
# An include that crosses is reported as "file:line: includes "path": rule", a name as
# "file:line: names "host::name": rule", a fault of the table as "cmake/layers.txt:line: ...".
#
# Usage: scripts/check-boundaries.sh [repository root]
# scripts/check-boundaries-selftest.sh shows that each rule is caught.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

# The host headers a plug-in's production code may include besides host/include's top level.
sdk_host_headers=(host/WinApi.h host/Unicode.h)

violations=0
table=cmake/layers.txt
if [ ! -f "$table" ]; then
  echo "check-boundaries: $root/$table, the table of the layers, is missing" >&2
  exit 1
fi

# The layers in the table's order (rank), the layers each names (uses) and the table's line of each.
declare -A rank uses table_line
layers=()
number=0
while IFS= read -r entry || [ -n "$entry" ]; do
  number=$((number + 1))
  [[ "$entry" =~ ^[[:space:]]*(#|$) ]] && continue
  if ! [[ "$entry" =~ ^([a-z_]+):([a-z_[:space:]]*)$ ]]; then
    echo "$table:$number: \"$entry\" is no line \"layer: the layers it may use\""
    violations=$((violations + 1))
    continue
  fi
  layer="${BASH_REMATCH[1]}"
  read -ra named <<<"${BASH_REMATCH[2]}"
  for use in "${named[@]}"; do
    if [ -z "${rank[$use]+x}" ]; then
      echo "$table:$number: names \"$use\": the layer $layer names a layer that is not before it"
      violations=$((violations + 1))
    fi
  done
  rank[$layer]=${#layers[@]}
  layers+=("$layer")
  uses[$layer]=" ${named[*]} "
  table_line[$layer]=$number
done <"$table"

# The layers each layer's production code includes, "layer use" pairs, one a line.
used_pairs=""
report() {  # file line included-path message
  echo "$1:$2: includes \"$3\": $4"
  violations=$((violations + 1))
}

is_sdk_host_header() {
  local h
  for h in "${sdk_host_headers[@]}"; do [ "$1" = "$h" ] && return 0; done
  return 1
}

# True when the include path, taken from the file's folder, stays inside the file's top folder.
stays_inside() {  # file path
  local top="${1%%/*}" dir parts=() part
  dir="$(dirname "$1")"
  [ "$top" = "$1" ] && return 1
  IFS=/ read -ra parts <<<"$dir/$2"
  local resolved=()
  for part in "${parts[@]}"; do
    case "$part" in
      ""|.) ;;
      ..) [ ${#resolved[@]} -eq 0 ] && return 1; unset 'resolved[${#resolved[@]}-1]' ;;
      *) resolved+=("$part") ;;
    esac
  done
  [ ${#resolved[@]} -gt 1 ] && [ "${resolved[0]}" = "$top" ]
}

# The repository's C++ files, one a line. Build folders and anything git ignores are left out.
cpp_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.def' '*.inc'
  else
    find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \
              -o -name '*.def' -o -name '*.inc' \) -print | sed 's|^\./||'
  fi
}

# Whether the file is the plug-in's production code: in a layer's folder, not in its tests or demos.
is_plugin_production() {
  local top="${1%%/*}"
  [ "$top" != "$1" ] && [ -n "${rank[$top]+x}" ] && [[ "$1" != */tests/* && "$1" != */demo/* ]]
}

# Every include of the repository's C++ files: "file<TAB>line<TAB>path".
includes() {
  local files
  files=$(cpp_files)
  [ -n "$files" ] || return 0
  # shellcheck disable=SC2086
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]+[">]' $files /dev/null |
    sed -E 's/^([^:]+):([0-9]+):.*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1\t\2\t\3/'
}

while IFS=$'\t' read -r file line path; do
  [ -n "$file" ] || continue
  top="${file%%/*}"
  [ "$top" = "$file" ] && top=""
  first="${path%%/*}"

  # No relative include leaves the top folder of the file that makes it.
  if [[ "$path" == ../* || "$path" == */../* ]] && ! stays_inside "$file" "$path"; then
    report "$file" "$line" "$path" "a relative include climbs out of its folder"
  fi

  # The host's internals and test support stay inside host/.
  if [ "$top" != "host" ] && [[ "$path" =~ ^(\.\./)*(host/src/|host/testing/|src/) ]]; then
    report "$file" "$line" "$path" "code outside host/ reaches the host's internals or test support"
  fi

  # The host and the host shell know nothing of the plug-in.
  if [ -n "${rank[$first]+x}" ]; then
    case "$file" in
      host/*) report "$file" "$line" "$path" "the host depends on the plug-in" ;;
      tools/host-shell/*)
        case "${path#*/}" in
          WidgetIds.def | ActionIds.def | ClassIds.def | Implementations.def) ;;
          *) report "$file" "$line" "$path" "the host shell depends on the plug-in's headers" ;;
        esac ;;
    esac
  fi

  # The layer graph within the plug-in's folders, tests and demos included.
  if [ -n "$top" ] && [ -n "${rank[$top]+x}" ]; then
    if [ -n "${rank[$first]+x}" ] && [ "$first" != "$top" ]; then
      if [ "${rank[$first]}" -gt "${rank[$top]}" ]; then
        report "$file" "$line" "$path" "the layer $top depends on the later layer $first"
      elif is_plugin_production "$file"; then
        if [[ "${uses[$top]}" == *" $first "* ]]; then
          used_pairs+="$top $first"$'\n'
        else
          report "$file" "$line" "$path" "the layer $top may not use $first ($table names it not)"
        fi
      fi
    fi
    if is_plugin_production "$file" && [[ "$path" == host/* ]] && ! is_sdk_host_header "$path"; then
      report "$file" "$line" "$path" "plug-in code uses a control header of the host stand-in"
    fi
  fi
done < <(includes)

# Each layer uses what its line names: a named layer none of its production includes reaches is
# reported at the table's line.
for layer in "${layers[@]}"; do
  for use in ${uses[$layer]}; do
    if ! grep -qxF "$layer $use" <<<"$used_pairs"; then
      echo "$table:${table_line[$layer]}: names \"$use\": the layer $layer does not use it"
      violations=$((violations + 1))
    fi
  done
done

# The platform helpers only the stand-in has: the functions, types and aliases its header declares.
standin_header=host/include/host/StandInPlatform.h
standin_names=()
if [ -f "$standin_header" ]; then
  while read -r name; do
    [ -n "$name" ] && standin_names+=("$name")
  done < <(grep -vE '^[[:space:]]*(//|#)' "$standin_header" |
             sed -nE -e 's/^(struct|class|using)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*).*/\2/p' \
                     -e 's/^[A-Za-z_].*[[:space:]*&]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' | sort -u)
fi
if [ ${#standin_names[@]} -gt 0 ]; then
  pattern="host::($(IFS='|'; echo "${standin_names[*]}"))\b"
  production=()
  while IFS= read -r file; do
    is_plugin_production "$file" && production+=("$file")
  done < <(cpp_files)
  while IFS=: read -r file line name; do
    [ -n "$file" ] || continue
    echo "$file:$line: names \"$name\": plug-in code uses a platform helper only the stand-in has"
    violations=$((violations + 1))
  done < <([ ${#production[@]} -eq 0 ] || grep -noE "$pattern" "${production[@]}" /dev/null || true)
fi

if [ "$violations" -gt 0 ]; then
  echo "check-boundaries: $violations include(s) or name(s) cross a boundary" >&2
  exit 1
fi
