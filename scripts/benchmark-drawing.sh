#!/usr/bin/env bash
# Reports what one GDI+ rounded rectangle and one DrawTextRect cost under Wine (medians of seven
# rounds of 200 calls each), measured by tests/bench/DrawingBench.cpp in the project's prefix,
# and what the framework's button costs: the first paint of a form with 50 buttons and one
# button's repaint (tests/bench/ButtonBench.cpp).
#   scripts/benchmark-drawing.sh          (FETCHORA_BUILD_DIR chooses the build folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FETCHORA_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" >/dev/null
FETCHORA_BUILD_TARGETS="DrawingBench ButtonBench"
. "$root/scripts/configure.sh" >/dev/null
. "$root/scripts/wine-env.sh"
xvfb-run -a wine "$build/tests/bench/DrawingBench.exe" </dev/null | tr -d '\r'
xvfb-run -a wine "$build/tests/bench/ButtonBench.exe" </dev/null | tr -d '\r'
