#!/usr/bin/env bash
# Screenshots of the gallery for people to look at: light and dark, at 100 % and 150 %
# scaling, written to build/screenshots/. The gallery runs in a Wine prefix of its own
# (build/screenshots/env), whose display DPI this script sets, so the test prefix keeps 96 DPI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FETCHORA_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
FETCHORA_CMAKE_ARGS=-DFETCHORA_TESTS=ON
FETCHORA_BUILD_TARGETS=Gallery
. "$root/scripts/configure.sh"
gallery=$build/tests/gallery/Gallery.exe
out=$build/screenshots
mkdir -p "$out"
"$root/scripts/wine-prefix.sh" "$out/env"
build=$out/env . "$root/scripts/wine-env.sh"

shoot() { # scale-percent theme [page switch]
    local dpi=$(( $1 * 96 / 100 )) name="gallery${3:-}-$2-$1"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
        /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
    local switch=""
    [ "$2" = dark ] && switch=-dark
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi $dpi" bash -c "
        wine '$gallery' $switch ${3:-} &
        sleep 6
        import -window root '$out/$name.png'
        kill %1 2>/dev/null || true
        wineserver -k"
    echo "screenshot: $out/$name.png"
}

for scale in 100 150; do
    for theme in light dark; do
        shoot "$scale" "$theme"
        shoot "$scale" "$theme" -panels
        shoot "$scale" "$theme" -forms
        shoot "$scale" "$theme" -inputs
    done
done
