#!/usr/bin/env python3
"""Checks a packed browser viewer: the font's copyright and permission notice is in the page, its
font keeps the copyright of its name table, and the page is no larger than its budget."""
import base64
import io
import re
import sys

from fontTools.ttLib import TTFont

# The notice's own words (DejaVu's licence), one from each of its parts.
NOTICE = ["Copyright (c) 2003 by Bitstream, Inc.", "Permission is hereby granted, free of charge",
          "shall\nbe included in all copies", "THE FONT SOFTWARE IS PROVIDED \"AS IS\""]


def problems(page, budget):
    found = []
    comments = re.findall(r"<!--(.*?)-->", page, re.S)
    for words in NOTICE:
        if not any(words in comment for comment in comments):
            found.append(f"no comment of the page holds the licence's words {words!r}")
    fonts = re.findall(r"url\(data:font/woff2;base64,([A-Za-z0-9+/=]+)\)", page)
    if len(fonts) != 1:
        return found + [f"the page carries {len(fonts)} fonts, not one"]
    names = TTFont(io.BytesIO(base64.b64decode(fonts[0])))["name"]
    copyright_name = names.getDebugName(0) or ""
    if "Bitstream" not in copyright_name:
        found.append(f"the font's name table has no copyright: {copyright_name!r}")
    size = len(page.encode("utf-8"))
    if size > budget:
        found.append(f"the page is {size} bytes, more than its {budget}")
    return found


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: check_page.py PAGE.html MOST-BYTES")
    with open(sys.argv[1], encoding="utf-8") as f:
        found = problems(f.read(), int(sys.argv[2]))
    for problem in found:
        print(f"{sys.argv[1]}: {problem}")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
