#!/usr/bin/env python3
"""Builds the browser viewer: the page with its style, script, font and gzipped WebAssembly inlined."""
import argparse
import base64
import gzip
import re


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def font_licence(copyright_file):
    """The font's copyright and permission notice: the paragraph of the Debian copyright file for all its files."""
    paragraphs = read(copyright_file).split("\n\n")
    fonts = [p for p in paragraphs if p.startswith("Files: *\n")]
    if len(fonts) != 1:
        raise SystemExit(f"{copyright_file}: no paragraph for the font files (Files: *)")
    lines = [line[1:] if line.startswith(" ") else line for line in fonts[0].splitlines()[1:]]
    notice = "\n".join("" if line == "." else line.rstrip() for line in lines)
    if "--" in notice:
        raise SystemExit(f"{copyright_file}: the notice holds '--', which would end the page's comment")
    return "<!-- About the font: the screen is drawn with a subset of DejaVu Sans Mono.\n" + notice + "\n-->"


def compact_script(script):
    """The script without its indentation and its comment lines: the page carries it as text, so
    every byte counts (no line of it continues a string or a template onto the next)."""
    lines = (line.strip() for line in script.splitlines())
    return "\n".join(line for line in lines if line and not line.startswith("//"))


def compact_style(style):
    """The style without its comments and indentation (no rule of it holds a comment's opening in
    a string)."""
    style = re.sub(r"/\*(?!@font@).*?\*/", "", style, flags=re.S)
    lines = (line.strip() for line in style.splitlines())
    return "\n".join(line for line in lines if line)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True)
    parser.add_argument("--style", required=True)
    parser.add_argument("--script", required=True, action="append", help="the scripts, in the order they run")
    parser.add_argument("--font", required=True, help="the subset font, woff2")
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--licence", required=True, help="the font's Debian copyright file")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()

    # mtime 0: the same inputs give the same page.
    viewer = gzip.compress(read(args.wasm, "rb"), compresslevel=9, mtime=0)
    style = compact_style(read(args.style)).replace("/*@font@*/", base64.b64encode(read(args.font, "rb")).decode())
    page = read(args.page)
    for slot, text in (("<!--@licence@-->", font_licence(args.licence)), ("/*@style@*/", style),
                       ("/*@script@*/", '"use strict";\n' + compact_script("\n".join(read(script) for script in args.script))),
                       ("/*@viewer@*/", base64.b64encode(viewer).decode())):
        if page.count(slot) != 1:
            raise SystemExit(f"{args.page}: the slot {slot} is not there exactly once")
        page = page.replace(slot, text.strip())
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
