"""Builds the fallback icon font from openly licensed outlines.

Usage: make-icon-font.py MDL2_ICONS_JSON SVG_ICONS_FOLDER OUTPUT_TTF

MDL2_ICONS_JSON is icons.json of the npm package @iconify-json/fluent-mdl2 (2048-unit paths),
SVG_ICONS_FOLDER the icons folder of @fluentui/svg-icons (20-unit paths), used where the first
set has no shape. Each glyph sits on the code point the program draws it with.
"""
import json
import re
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import parse_path

FAMILY = "Fetchora Icons"
EM = 2048

# Code point, then the fluent-mdl2 key, or "svg:" and a file of the svg-icons set.
GLYPHS = [
    (0xE003, "checkbox"),
    (0xE005, "checkbox-composite-reversed"),
    (0xE73B, "checkbox-fill"),
    (0xE73C, "checkbox-indeterminate"),
    (0xE73E, "check-mark"),
    (0xE91F, "full-circle-mask"),
    (0xECCA, "radio-btn-off"),
    (0xECCC, "radio-bullet"),
    (0xE915, "radio-bullet"),
    (0xE70D, "chevron-down"),
    (0xE76C, "chevron-right"),
    (0xE100, "previous"),
    (0xE101, "next"),
    (0xE102, "play"),
    (0xE10A, "cancel"),
    (0xE107, "delete"),
    (0xE118, "download"),
    (0xE16F, "copy"),
    (0xF167, "info-solid"),
    (0xE97C, "svg:text_font_20_regular.svg"),
    (0xE977, "p-c-1"),
    (0xF259, "svg:shield_settings_20_regular.svg"),
    (0xE8A6, "protected-document"),
    (0xEA3A, "circle-ring"),
    (0xEA39, "error-badge"),
    (0xF0E3, "clipboard-list"),
    (0xE8C6, "cut"),
    (0xE8C8, "copy"),
    (0xE77F, "paste"),
    (0xE7A7, "undo"),
    (0xE8B3, "select-all"),
    (0xE734, "favorite-star"),
]


def path_data(markup):
    found = re.findall(r'\sd="([^"]+)"', markup)
    if not found or "fill-rule" in markup:
        sys.exit(f"make-icon-font: an outline this script cannot take: {markup[:80]}")
    return found


def outline(source, mdl2, svg_folder):
    """The path data of a glyph and the size of its coordinate square."""
    if source.startswith("svg:"):
        with open(f"{svg_folder}/{source[4:]}", encoding="utf-8") as svg:
            markup = svg.read()
        size = float(re.search(r'viewBox="0 0 ([\d.]+) ', markup).group(1))
        return path_data(markup), size
    icon = mdl2["icons"].get(source)
    if icon is None:
        sys.exit(f"make-icon-font: fluent-mdl2 has no icon {source}")
    return path_data(icon["body"]), float(mdl2.get("height", EM))


def glyph(paths, size):
    pen = TTGlyphPen(None)
    scale = EM / size
    # SVG runs downwards from the top; the font upwards from the baseline at the square's bottom.
    flipped = TransformPen(Cu2QuPen(pen, max_err=1.0, reverse_direction=True), (scale, 0, 0, -scale, 0, EM))
    for d in paths:
        parse_path(d, flipped)
    return pen.glyph()


def main(mdl2_json, svg_folder, output):
    with open(mdl2_json, encoding="utf-8") as source:
        mdl2 = json.load(source)
    names = {}
    glyphs = {".notdef": TTGlyphPen(None).glyph()}
    for code, source in GLYPHS:
        name = f"uni{code:04X}"
        names[code] = name
        glyphs[name] = glyph(*outline(source, mdl2, svg_folder))
    builder = FontBuilder(EM, isTTF=True)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap(names)
    builder.setupGlyf(glyphs)
    table = builder.font["glyf"]
    builder.setupHorizontalMetrics({name: (EM, getattr(table[name], "xMin", 0)) for name in glyphs})
    builder.setupHorizontalHeader(ascent=EM, descent=0)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                            "copyright": "Outlines (c) Microsoft Corporation, MIT licence"})
    builder.setupOS2(sTypoAscender=EM, sTypoDescender=0, sTypoLineGap=0, usWinAscent=EM, usWinDescent=0,
                     ulCodePageRange1=1, ulUnicodeRange2=1 << 28)
    builder.setupPost()
    builder.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
