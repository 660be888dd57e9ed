#!/usr/bin/env bash
# Regenerates FetchoraIcons.ttf beside this script from the two npm packages it names (fetched
# with npm by name and version) with Debian's python3-fonttools. The font is committed; run
# this only to change it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! /usr/bin/python3 -c 'import fontTools' 2>/dev/null || ! command -v npm >/dev/null; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-fonttools npm
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm pack --silent @iconify-json/fluent-mdl2@1.2.1 @fluentui/svg-icons@1.1.343 >/dev/null
mkdir mdl2 svg
tar xzf iconify-json-fluent-mdl2-1.2.1.tgz -C mdl2
tar xzf fluentui-svg-icons-1.1.343.tgz -C svg
/usr/bin/python3 "$here/make-icon-font.py" mdl2/package/icons.json svg/package/icons "$here/FetchoraIcons.ttf"
echo "icon font: $here/FetchoraIcons.ttf"
