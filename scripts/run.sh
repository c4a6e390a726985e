#!/usr/bin/env bash
# Set-up, build, and run the host shell with the plug-in loaded, playing the demo script
# (against the loopback content server where the script uses it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
build="${BUILD_DIR:-$here/build/release}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
root="${QV_ROOT:-$(mktemp -d)}"
exec "$build/tools/host-shell/host-shell" --plugin "$build/plugin/libfolionet.so" --root "$root" --script tools/host-shell/demo.txt "$@"
