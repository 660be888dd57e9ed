"""Builds the fallback icon font from openly licensed outlines.

Usage: make-icon-font.py MDL2_ICONS_JSON SVG_ICONS_FOLDER OUTPUT_TTF

MDL2_ICONS_JSON is icons.json of the npm package @iconify-json/fluent-mdl2 (2048-unit paths),
SVG_ICONS_FOLDER the icons folder of @fluentui/svg-icons (20-unit paths), used where the first
set has no shape. Each glyph of glyphs.txt sits on the code point the program draws it with.
"""
import json
import os
import re
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import parse_path

FAMILY = "Fetchora Icons"
EM = 2048

# The glyph list the program is built with too: code point (hex), name in the code, outline.
GLYPHS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "glyphs.txt")


def glyph_list():
    """Code point and outline source of every glyph in the list."""
    glyphs = []
    with open(GLYPHS_FILE, encoding="utf-8") as listing:
        for line in listing:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) != 3:
                sys.exit(f"make-icon-font: not code point, name and outline: {line.strip()}")
            glyphs.append((int(fields[0], 16), fields[2]))
    return glyphs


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
    for code, source in glyph_list():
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
