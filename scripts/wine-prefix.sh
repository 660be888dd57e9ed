#!/usr/bin/env bash
# Creates the project's Wine prefix under the build folder, once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
. "$root/scripts/wine-env.sh"
fonts_marker="$WINEPREFIX/.fetchora-fonts-2"

# "Segoe UI" is missing under Wine; Selawik has its metrics, so text measures as on Windows.
# Only its regular and bold faces: Wine tells the faces of a family apart by bold and italic
# alone, and drew normal text with the light face that an earlier version of this step copied.
# Applied to an existing prefix too: the marker names the version of this step.
install_fonts() {
    cp "$root"/fonts/selawik/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    rm -f "$WINEPREFIX/drive_c/windows/Fonts/Selawik-Light.ttf"
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /t REG_SZ /d Selawik /f >/dev/null 2>&1
    wineserver -w
    touch "$fonts_marker"
}

if [ -f "$WINEPREFIX/.fetchora-ready" ]; then
    [ -f "$fonts_marker" ] || install_fonts
    exit 0
fi

mkdir -p "$HOME"
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w

# Shell folders become real folders of the prefix, never links out of it.
users="$WINEPREFIX/drive_c/users"
for dir in "$users"/*/; do
    for link in "$dir"* "$dir"AppData/Roaming/Microsoft/Windows/Templates; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir -p "$link"
        fi
    done
done
install_fonts
touch "$WINEPREFIX/.fetchora-ready"
echo "wine: prefix ready in $WINEPREFIX"
