#!/usr/bin/env python3
"""Writes compressed copies beside the page's files, for serve.py to send to browsers that
accept them: NAME.gz (gzip) always, NAME.br (brotli) when Debian's brotli is installed.

    compress_page.py PAGE_DIR NAME...

The copies carry no time stamp, so the same files give the same copies."""
import gzip
import os
import shutil
import subprocess
import sys

GZIP_LEVEL = 9
BROTLI_QUALITY = 11


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    compress(sys.argv[1], sys.argv[2:])
    return 0


def compress(page, names):
    brotli = shutil.which("brotli")
    for name in names:
        path = os.path.join(page, name)
        with open(path, "rb") as source:
            data = source.read()
        with open(path + ".gz", "wb") as out:
            out.write(gzip.compress(data, GZIP_LEVEL, mtime=0))
        if brotli:
            subprocess.run([brotli, "-f", "-q", str(BROTLI_QUALITY), "-o", path + ".br", path],
                           check=True)
            os.utime(path + ".br")  # brotli gives it the file's time; it is newer
        elif os.path.exists(path + ".br"):
            os.remove(path + ".br")  # a stale copy would be sent for a newer file


if __name__ == "__main__":
    sys.exit(main())
