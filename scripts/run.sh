#!/usr/bin/env bash
# Set-up, build, and run the host shell with the plug-in loaded, playing the demo script
# (against the loopback content server where the script uses it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
build="${BUILD_DIR:-$here/build/release}"
# The build's progress goes to standard error, so that a first build on a fresh clone shows what
# it is doing while the shell's own output stays on standard output.
echo "run: building the plug-in and the host shell in $build" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j "$(nproc)" --target folionet host-shell >&2
root="${QV_ROOT:-$(mktemp -d)}"
exec "$build/tools/host-shell/host-shell" --plugin "$build/plugin/libfolionet.so" --root "$root" --script tools/host-shell/demo.txt "$@"
