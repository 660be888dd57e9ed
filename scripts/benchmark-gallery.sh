#!/usr/bin/env bash
# Time from process start to the gallery's first painted frame under Wine (not a test): with
# "-first-frame" the gallery writes a line after its first paint and ends. Prints the median of
# five runs, with the Wine start-up included, as a user would see it; the time to the process's
# end (the prefix leaves windows unmanaged: with no window manager under Xvfb, Wine would wait up
# to 2 s for one when a shown window closes); and a bare Wine program for comparison.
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

# Milliseconds from the start of a command to its first line on the standard output ("line"),
# or to its end ("end").
elapsed_ms() { # line|end command...
    local until=$1 start end
    shift
    start=$(date +%s%N)
    if [ "$until" = line ]; then
        if ! read -r _; then
            echo "$* ended without writing a line" >&2
            exit 1
        fi < <("$@" 2>/dev/null)
        end=$(date +%s%N)
        wait $! || true
    else
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
    fi
    echo $(( (end - start) / 1000000 ))
}

median_ms() { # line|end command...
    local times=()
    for _ in 1 2 3 4 5; do
        times+=("$(elapsed_ms "$@")")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

if [ "${1:-}" != --measure ]; then
    export FETCHORA_GALLERY=$gallery
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" --measure
fi
wineserver -p
echo "first painted frame: $(median_ms line wine "$FETCHORA_GALLERY" -first-frame) ms"
echo "gallery's end after its first frame: $(median_ms end wine "$FETCHORA_GALLERY" -first-frame) ms"
echo "bare Wine program (cmd /c exit): $(median_ms end wine cmd /c exit) ms"
wineserver -k
