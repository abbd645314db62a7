#!/usr/bin/env python3
"""Puts the linked game into the page under versioned names, for long cache lifetimes:

    version_page.py LINK_DIR PAGE_DIR

LINK_DIR holds what emcc wrote (reversi.js, .wasm, .data, .worker.js); each goes into PAGE_DIR
as reversi.DIGEST.EXT, DIGEST the first 16 hex digits of its content's SHA-256, so a name
never changes its content (serve.py lets browsers keep such names a year). PAGE_DIR's
index.html gets the names: its line "var pageFiles = {};" becomes the map from the plain
names, which the page's loader and the runtime's locateFile read. Versioned files of older
builds (and plain names of builds before versioning) are removed, with their compressed copies; the new files and index.html get theirs
(compress_page.py)."""
import hashlib
import json
import os
import re
import shutil
import sys

import compress_page

GAME_FILES = ("reversi.js", "reversi.wasm", "reversi.data", "reversi.worker.js")
DIGEST_DIGITS = 16
MAP_LINE = "var pageFiles = {};"
# reversi.HEX.wasm, reversi.HEX.worker.js, ... and their compressed copies.
VERSIONED = re.compile(r"^reversi\.[0-9a-f]{%d}\.[a-z.]+$" % DIGEST_DIGITS)


def versioned_name(path, plain):
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:DIGEST_DIGITS]
    stem, ext = plain.split(".", 1)
    return f"{stem}.{digest}.{ext}"


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    link_dir, page_dir = sys.argv[1:3]
    names = {}
    for plain in GAME_FILES:
        source = os.path.join(link_dir, plain)
        if not os.path.isfile(source):
            print(f"version_page.py: {source} is missing", file=sys.stderr)
            return 1
        names[plain] = versioned_name(source, plain)
    kept = set(names.values())
    for name in os.listdir(page_dir):
        base = re.sub(r"\.(gz|br)$", "", name)
        if (VERSIONED.match(base) or base in GAME_FILES) and base not in kept:
            os.remove(os.path.join(page_dir, name))
    for plain, name in names.items():
        shutil.copy2(os.path.join(link_dir, plain), os.path.join(page_dir, name))
    index = os.path.join(page_dir, "index.html")
    with open(index, encoding="utf-8") as f:
        text = f.read()
    if MAP_LINE not in text:
        print(f"version_page.py: no '{MAP_LINE}' line in {index}", file=sys.stderr)
        return 1
    text = text.replace(MAP_LINE, "var pageFiles = " + json.dumps(names, sort_keys=True) + ";")
    with open(index, "w", encoding="utf-8") as f:
        f.write(text)
    compress_page.compress(page_dir, ["index.html"] + sorted(kept))
    return 0


if __name__ == "__main__":
    sys.exit(main())
