"""What every step uses: the repository's paths, logging, commands, progress lines, files."""

import hashlib
import json
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
SHIPPED_DATA = os.path.join(ROOT, "Resources", "title.ccz")
SHIPPED_CUTS = os.path.join(ROOT, "Classes", "ai", "SelectivityData.cpp")
SHIPPED_BOOK = os.path.join(ROOT, "Classes", "ai", "BookLines.cpp")
# What the fit step shipped, so that a test can tell the data file from a hand-made one.
SHIPPED_MANIFEST = os.path.join(ROOT, "tools", "train", "shipped-data.txt")
FIRST_WEIGHTS = os.path.join(ROOT, "tools", "packer", "first-evaluation.txt")
# The records folder (not in the repository) and what the steps read from it.
RECORDS_VARIABLE = "REVERSI_RECORDS"
RECORDS_ARCHIVES = "wthor"
RECORDS_LOGBOOK = os.path.join("logistello", "logbook.gam")
# Where each tool is built, below the build folder (the training tools' folder otherwise).
TOOL_FOLDERS = {"book-lines": "book", "packer": "packer", "square-model": "packer",
                "reversi-engine": "engine"}


class PipelineError(Exception):
    """A fault the run cannot go past: its message says what and, where it helps, what to do."""


def log(text):
    print(text, file=sys.stderr, flush=True)


def run(cmd, **kw):
    log("$ " + " ".join(cmd))
    return subprocess.run(cmd, check=True, **kw)


def output_of(cmd):
    """The standard output of a command that must succeed."""
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def tool(args, name, build=None):
    return os.path.join(build or args.build, "tools", TOOL_FOLDERS.get(name, "train"), name)


def rebuild(args, targets, build=None):
    run(["cmake", "--build", build or args.build, "-j", str(os.cpu_count() or 2), "--target", *targets],
        stdout=subprocess.DEVNULL)


def read_key_values(line):
    out = {}
    for word in line.split():
        if "=" in word:
            k, v = word.split("=", 1)
            out[k] = v
    return out


def line_starting(lines, prefix, source, last=False):
    """The first (or last) line that starts with `prefix`; a PipelineError naming `source` when
    there is none."""
    found = [line for line in lines if line.startswith(prefix)]
    if not found:
        raise PipelineError(f"{source}: no line starting with '{prefix.strip()}' in its output")
    return found[-1 if last else 0]


def count_games(path):
    with open(path) as f:
        return sum(1 for line in f if line and line[0] != "#")


def fnv1a64(path):
    """The digest the manifest holds (the test computes the same)."""
    h = 0xcbf29ce484222325
    with open(path, "rb") as f:
        data = f.read()
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def file_digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def replace_file(path, write, mode="w"):
    """`write(file)` fills a temporary file that then takes the path's place, so that a run
    stopped at any moment leaves the old file or the new one, never half of one."""
    temporary = f"{path}.tmp.{os.getpid()}"
    with open(temporary, mode) as f:
        write(f)
    os.replace(temporary, path)


def copy_file(source, path):
    """A copy that is whole or not there (replace_file's rule)."""
    with open(source, "rb") as f:
        data = f.read()
    replace_file(path, lambda out: out.write(data), mode="wb")


def save_json(args, name, value):
    replace_file(os.path.join(args.cache, name), lambda f: json.dump(value, f, indent=1, sort_keys=True))


def load_json(args, name):
    path = os.path.join(args.cache, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def clock(seconds):
    seconds = max(0, int(seconds))
    return f"{seconds // 3600}h{seconds % 3600 // 60:02d}m"


class Progress:
    """One status line, redrawn in place on a terminal and every minute otherwise."""

    BAR_WIDTH = 30
    TERMINAL_SECONDS = 0.5
    LOG_SECONDS = 60

    def __init__(self, name, total, unit):
        self.name, self.total, self.unit = name, total, unit
        self.done = 0
        self.start = time.monotonic()
        self.started_at = 0
        self.last = 0.0
        self.tty = sys.stderr.isatty()

    def resume_from(self, done):
        self.done = self.started_at = done

    def step(self, n=1, force=False):
        self.done += n
        now = time.monotonic()
        if not force and now - self.last < (self.TERMINAL_SECONDS if self.tty else self.LOG_SECONDS):
            return
        self.last = now
        elapsed = now - self.start
        rate = (self.done - self.started_at) / elapsed if elapsed > 0 else 0
        left = (self.total - self.done) / rate if rate > 0 else 0
        filled = int(self.BAR_WIDTH * self.done / self.total) if self.total else self.BAR_WIDTH
        bar = "#" * filled + "." * (self.BAR_WIDTH - filled)
        line = (f"{self.name} [{bar}] {self.done}/{self.total} {self.unit} "
                f"{100 * self.done / max(1, self.total):.1f}%  {rate:.2f}/s  "
                f"elapsed {clock(elapsed)}  left {clock(left)}")
        if self.tty:
            sys.stderr.write("\r" + line + "\033[K")
            sys.stderr.flush()
        else:
            log(line)

    def finish(self):
        self.step(0, force=True)
        if self.tty:
            sys.stderr.write("\n")


def chunk_folder(args, name):
    """A folder of chunks that jobs write: below --shared-dir when given (the folder every
    machine of a cluster sees), else in the cache."""
    return os.path.join(args.shared_dir or args.cache, name)
