#!/usr/bin/env python3
"""Writes the game's font cut down to the characters it can show, with fontTools.

    subset_font.py SOURCE.ttf OUT.ttf TEXT_FILE...

Kept: printable ASCII (numbers, scores, levels and names are built from it) and every
character of the TEXT_FILEs (the string tables, the hosts' own messages). The outlines,
metrics and kerning of the kept characters are those of SOURCE; the output is the same for
the same inputs."""
import sys

from fontTools import subset

PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def characters(paths):
    found = set(PRINTABLE_ASCII)
    for path in paths:
        with open(path, encoding="utf-8") as text:
            found.update(c for c in text.read() if c.isprintable())
    return "".join(sorted(found))


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, out, texts = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.name_IDs = ["*"]          # the font's names and licence notice stay
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # the font editor's timestamps, which nothing reads
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(texts))
    subsetter.subset(font)
    subset.save_font(font, out, options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
