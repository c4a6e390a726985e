#!/usr/bin/env bash
# Shows that scripts/check-boundaries.sh catches each kind of crossing and passes what is allowed:
# builds a small tree in a temporary folder with a table of its layers, one include (or use of a
# name) of each kind and the repository's header of the platform helpers only the stand-in has,
# runs the check on it and compares what it reports with what each file (and the table) expects. Exits non-zero, naming the case, when a
# crossing is missed, an allowed include is reported, or the check's exit status is wrong.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(mktemp -d "${TMPDIR:-/tmp}/qv-boundaries-XXXXXX")"
trap 'rm -rf "$tree"' EXIT

failures=0
fail() { echo "check-boundaries-selftest: $*" >&2; failures=$((failures + 1)); }

# file, include (or other) line, the rule's words in the report ("" for a line that is allowed)
# The tree's layers: few uses, so that each named use is one a file below makes, but for
# document_builder's, which no file of it makes.
table_with_unused_use='service_messages:
service_client:
base:
page_builder:
document_builder: page_builder
panels: base
panel_commands: panels
plugin: panel_commands'
unused_use_line=5

# file, include (or other) line, the rule's words in the report ("" for a line that is allowed)
cases=(
  "base/Collections.cpp|#include \"panels/ReviewTree.h\"|the layer base depends on the later layer panels"
  "page_builder/tests/PagesTest.cpp|#include \"document_builder/PublishLog.h\"|the layer page_builder depends on the later layer document_builder"
  "service_messages/Catalogue.h|#include <service_client/ServiceClient.h>|the layer service_messages depends on the later layer service_client"
  "page_builder/Names.cpp|#include \"service_client/Downloads.h\"|the layer page_builder may not use service_client"
  "plugin/Frame.cpp|#include \"base/Tags.h\"|the layer plugin may not use base"
  "plugin/Main.cpp|#include \"panel_commands/Commands.h\"|"
  "plugin/tests/FrameTest.cpp|#include \"base/Tags.h\"|"
  "panels/tests/ViewTest.cpp|#include \"page_builder/Pages.h\"|"
  "plugin/demo/Shell.cpp|#include \"panel_commands/CommandSupport.h\"|"
  "panels/Drop.cpp|#include \"base/Tags.h\"|"
  "panel_commands/Drop.cpp|#include \"panels/Drop.h\"|"
  "tests/panels/DropTest.cpp|#include \"panel_commands/MediaPlacement.h\"|"
  "tools/Tool.cpp|#include \"host/src/document/DocModel.h\"|code outside host/ reaches the host's internals or test support"
  "tests/SomeTest.cpp|#include \"host/testing/HostTest.h\"|code outside host/ reaches the host's internals or test support"
  "bench/Bench.cpp|#include <host/src/ui/UIState.h>|code outside host/ reaches the host's internals or test support"
  "fuzz/Target.cpp|#include \"../base/Strings.h\"|a relative include climbs out of its folder"
  "host/src/export/Export.cpp|#include \"../document/DocModel.h\"|"
  "host/src/core/Core.cpp|#include \"../../../base/Options.h\"|a relative include climbs out of its folder"
  "host/src/core/Session.cpp|#include \"base/Ids.h\"|the host depends on the plug-in"
  "tools/host-shell/Shell.cpp|#include \"panels/ReviewTree.h\"|the host shell depends on the plug-in's headers"
  "tools/host-shell/Ids.cpp|#include \"base/Ids.h\"|the host shell depends on the plug-in's headers"
  "tools/host-shell/Names.cpp|#include \"base/WidgetIds.def\"|"
  "tools/host-shell/Actions.cpp|#include \"base/ActionIds.def\"|"
  "tools/host-shell/Implementations.cpp|#include \"base/Implementations.def\"|"
  "tools/host-shell/Classes.cpp|#include \"base/ClassIds.def\"|"
  "panels/View.cpp|#include \"host/Journal.h\"|plug-in code uses a control header of the host stand-in"
  "panels/Platform.cpp|#include \"host/WinApi.h\"|"
  "tests/panels/ViewTest.cpp|#include \"host/Journal.h\"|"
  "document_builder/Ids.cpp|#include \"host/StandInPlatform.h\"|plug-in code uses a control header of the host stand-in"
  "document_builder/Guids.cpp|  host::SetGuidSource(nullptr);|plug-in code uses a platform helper only the stand-in has"
  "panel_commands/Browser.cpp|  return host::OpenedDocuments().size();|plug-in code uses a platform helper only the stand-in has"
  "panel_commands/Login.cpp|  host::ShellExecuteW(PMString(\"open\"), page, 5);|"
  "document_builder/tests/GuidsTest.cpp|  host::SetGuidSource(nullptr);|"
  "tools/host-shell/Browser.cpp|  host::ClearOpenedDocuments();|"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file include _ <<<"$entry"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a file of the self-test\n%s\n' "$include" >"$tree/$file"
done
mkdir -p "$tree/cmake"
printf '%s\n' "$table_with_unused_use" >"$tree/cmake/layers.txt"
standin_header=host/include/host/StandInPlatform.h
mkdir -p "$tree/$(dirname "$standin_header")"
cp "$here/../$standin_header" "$tree/$standin_header"

status=0
report="$(bash "$here/check-boundaries.sh" "$tree" 2>/dev/null)" || status=$?
[ "$status" -ne 0 ] || fail "the check passed a tree with crossings"

expected=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include rule <<<"$entry"
  line="$(grep -F "$file:2: " <<<"$report" || true)"
  if [ -n "$rule" ]; then
    expected=$((expected + 1))
    [[ "$line" == *"$rule"* ]] || fail "$file: '$include' was not reported as: $rule"
  else
    [ -z "$line" ] || fail "$file: the allowed '$include' was reported: $line"
  fi
done
# A use the table names and the layer's code never makes is reported at the table's line.
unused="cmake/layers.txt:$unused_use_line: names \"page_builder\": the layer document_builder does not use it"
if grep -qxF "$unused" <<<"$report"; then
  expected=$((expected + 1))
else
  fail "the unused use of the table was not reported as: $unused"
fi
reported="$(grep -cE ': (includes|names) "' <<<"$report" || true)"
[ "$reported" -eq "$expected" ] || fail "$reported crossings reported, $expected expected:"$'\n'"$report"

# The same tree without its crossings and the unused use passes.
sed -i "${unused_use_line}s/:.*/:/" "$tree/cmake/layers.txt"
for entry in "${cases[@]}"; do
  IFS='|' read -r file _ rule <<<"$entry"
  [ -z "$rule" ] || rm -f "$tree/$file"
done
bash "$here/check-boundaries.sh" "$tree" >/dev/null 2>&1 || fail "the check refused a tree without crossings"

# A table whose layer names one that is not before it is refused.
printf 'base: panels\npanels:\n' >"$tree/cmake/layers.txt"
table_report="$(bash "$here/check-boundaries.sh" "$tree" 2>/dev/null)" && fail "the check passed a table with a cycle"
[[ "$table_report" == *'cmake/layers.txt:1: names "panels": the layer base names a layer that is not before it'* ]] ||
  fail "a use of a later layer in the table was not reported: $table_report"

if [ "$failures" -gt 0 ]; then
  echo "check-boundaries-selftest: $failures failure(s)" >&2
  exit 1
fi
echo "check-boundaries-selftest: every kind of crossing is caught, every allowed include passes"
