#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 at a free port and prints the address on the first line.

The web page and its tests use it: `serve.py FOLDER [--port N]`. Runs until killed.

A file with a compressed copy beside it (NAME.br, NAME.gz: the build writes them) is sent as
that copy, with its Content-Encoding, to a browser that accepts the encoding. A versioned
name (a hex digest of at least 8 digits among its dots, as reversi.1a2b3c4d.wasm) never
changes its content, so the browser may keep it a year; any other name is checked again on
every visit (a rebuilt page is never taken stale from the cache, an unchanged one costs a
short "not modified").

Every answer says the page is cross-origin isolated (its own opener, no other origin's
files): the browser then gives it the shared memory its search thread needs."""
import argparse
import email.utils
import functools
import http.server
import os
import re
import sys

# The encodings we have copies for, the preferred first, with their files' suffixes.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
VERSIONED = re.compile(r"\.[0-9a-f]{8,}\.")
VERSIONED_CACHE = "public, max-age=31536000, immutable"
UNVERSIONED_CACHE = "no-cache"
ISOLATION_HEADERS = (("Cross-Origin-Opener-Policy", "same-origin"),
                     ("Cross-Origin-Embedder-Policy", "require-corp"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    found = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        if name:
            found.add(name.strip().lower())
    return found


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        name = self.path.split("?", 1)[0].rsplit("/", 1)[-1]
        self.send_header("Cache-Control",
                         VERSIONED_CACHE if VERSIONED.search(name) else UNVERSIONED_CACHE)
        for header, value in ISOLATION_HEADERS:
            self.send_header(header, value)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) or not os.path.isfile(path):
            return super().send_head()
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for encoding, suffix in ENCODINGS:
            copy = path + suffix
            # A copy older than its file is stale (the file was written again since).
            if encoding in allowed and os.path.isfile(copy) and \
                    int(os.path.getmtime(copy)) >= int(os.path.getmtime(path)):
                return self.send_copy(path, copy, encoding)
        return super().send_head()

    def send_copy(self, path, copy, encoding):
        stat = os.stat(copy)
        since = self.headers.get("If-Modified-Since")
        if since and not self.headers.get("If-None-Match"):
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        file = open(copy, "rb")
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return file

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0, help="0: a free one")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
