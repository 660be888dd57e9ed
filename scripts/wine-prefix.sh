#!/usr/bin/env bash
# Creates the project's Wine prefix under the build folder, once, and brings an existing one
# up to date: every step has a marker that names its version, so a changed step runs again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
. "$root/scripts/wine-env.sh"
# Version 1 replaced Wine's links of the user's folders with real folders, which hid what every
# Wine user meets: such a prefix is made anew.
prefix_marker="$WINEPREFIX/.fetchora-prefix-2"
fonts_marker="$WINEPREFIX/.fetchora-fonts-2"
x11_marker="$WINEPREFIX/.fetchora-x11-1"

# Wine links Desktop, Documents, Downloads and the other user folders to the folders of that
# name in $HOME when they exist, as on any machine; $HOME is the build's own.
make_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$HOME"/{Desktop,Documents,Downloads,Music,Pictures,Videos,Templates}
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$prefix_marker"
    echo "wine: prefix ready in $WINEPREFIX"
}

# "Segoe UI" is missing under Wine; Selawik has its metrics, so text measures as on Windows.
# Only its regular and bold faces: Wine tells the faces of a family apart by bold and italic
# alone, and drew normal text with the light face that an earlier version of this step copied.
install_fonts() {
    cp "$root"/fonts/selawik/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    rm -f "$WINEPREFIX/drive_c/windows/Fonts/Selawik-Light.ttf"
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /t REG_SZ /d Selawik /f >/dev/null 2>&1
    wineserver -w
    touch "$fonts_marker"
}

# Xvfb runs no window manager, and for a managed window Wine's X11 driver waits up to 2 s for
# one whenever the window is hidden or closed.
unmanaged_windows() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$x11_marker"
}

[ -f "$prefix_marker" ] || make_prefix
[ -f "$fonts_marker" ] || install_fonts
[ -f "$x11_marker" ] || unmanaged_windows
