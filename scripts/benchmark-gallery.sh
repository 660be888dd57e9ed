#!/usr/bin/env bash
# Time from process start to the gallery's first painted frame under Wine (not a test): the
# gallery ends right after its first paint with "-first-frame". Prints the median of five runs,
# with the Wine start-up included, as a user would see it, and a bare Wine program for comparison.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FETCHORA_BUILD_DIR:-$root/build}
if [ "${1:-}" != --measure ]; then
    "$root/scripts/setup.sh"
    FETCHORA_CMAKE_ARGS=-DFETCHORA_TESTS=ON
    FETCHORA_BUILD_TARGETS=Gallery
    . "$root/scripts/configure.sh"
    "$root/scripts/wine-prefix.sh" "$build/bench-gallery"
fi
gallery=$build/tests/gallery/Gallery.exe
build=$build/bench-gallery . "$root/scripts/wine-env.sh"

median_ms() { # command...
    local times=()
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

if [ "${1:-}" != --measure ]; then
    export FETCHORA_GALLERY=$gallery
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" --measure
fi
wineserver -p
echo "first painted frame: $(median_ms wine "$FETCHORA_GALLERY" -first-frame) ms"
echo "bare Wine program (cmd /c exit): $(median_ms wine cmd /c exit) ms"
wineserver -k
