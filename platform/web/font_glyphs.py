#!/usr/bin/env python3
"""Subsets the viewer's font to the glyphs of code page 437, as the viewer draws them, in woff2."""
import re
import sys

from fontTools import subset


def cp437_code_points(table_source):
    # The table of console/cp437.cpp, the one mapping the viewer draws with.
    points = [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]{4})", read(table_source))]
    if len(points) != 256:
        raise SystemExit(f"{table_source}: found {len(points)} code points, not 256")
    return sorted(set(p for p in points if p != 0))


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: font_glyphs.py FONT.ttf console/cp437.cpp OUTPUT.woff2")
    font, table, output = sys.argv[1:]
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = []
    # The names that say what the font is and whose it is (copyright 0, family to PostScript name
    # 6); the licence's text, name 13, goes into the page as a comment instead, where it is read.
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    # Whole pixels at one size: hinting would only add bytes.
    options.hinting = False
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    points = cp437_code_points(table)
    subsetter.populate(unicodes=points)
    subsetter.subset(loaded)
    missing = [p for p in points if p not in loaded.getBestCmap()]
    if missing:
        raise SystemExit(f"{font} lacks {len(missing)} glyphs of code page 437: " + " ".join(f"U+{p:04X}" for p in missing))
    subset.save_font(loaded, output, options)


if __name__ == "__main__":
    main()
