"""The book step: the opening lines of the records and the logbook, every move checked by our
own search, moves that lose too much excluded and the lines chosen again until all pass."""

import os
import subprocess

from .common import (RECORDS_LOGBOOK, SHIPPED_BOOK, SHIPPED_DATA, Progress, copy_file, log, output_of,
                     read_key_values, rebuild, run, save_json, tool)
from .executors import Job

BOOK_LINES = 741
BOOK_MAX_LENGTH = 24
BOOK_DEPTH = 10
BOOK_MARGIN = 2.0  # discs a book move may lose against the best move
BOOK_ROUNDS = 60
# The lines the book's rules fix: never excluded.
FIXED_LINES = "f5f6d3g5e6 39\nf5f6d3f4e6 34\nf5f4e3d2e2f6d3 39\n"


def archive_files(folder):
    """The yearly archives of a folder, a year in both forms taken once, from its text (.pgn)."""
    names = os.listdir(folder)
    stems = {os.path.splitext(f)[0] for f in names if f.lower().endswith(".pgn")}
    return sorted(os.path.join(folder, f) for f in names
                  if f.lower().endswith(".pgn") or (f.lower().endswith(".wtb") and os.path.splitext(f)[0] not in stems))


def book_lines_command(args, excluded, plain, out):
    wthor = archive_files(args.archives)
    cmd = [tool(args, "book-lines"), "--logbook", os.path.join(args.data, RECORDS_LOGBOOK)]
    for f in wthor:
        cmd += ["--games", f]
    return cmd + ["--lines", str(BOOK_LINES), "--exact", "--max-length", str(BOOK_MAX_LENGTH),
                  "--exclude", excluded, "--plain", plain, "--out", out]


def book_check(args, plain, done_files, out_file, tag, total):
    jobs = [Job([tool(args, "train-book-check"), "search", "--plain", plain, "--depth", str(BOOK_DEPTH),
                 "--shard", f"{k}/{args.jobs}", "--data", os.path.dirname(SHIPPED_DATA),
                 *sum([["--done", f] for f in done_files], [])]) for k in range(args.jobs)]
    progress = Progress(f"book check {tag}", total, "moves")
    outputs = args.local_executor.run(f"book check {tag}", jobs,
                                      lambda i, line: progress.step() if line.startswith("check ") else None)
    progress.finish()
    lines = [line for shard in outputs for line in shard if line.startswith("check ")]
    with open(out_file, "w") as f:
        f.write("".join(l + "\n" for l in lines))


def book_exclude(args, plain, done_files, excluded, keep):
    out = output_of([tool(args, "train-book-check"), "exclude", "--plain", plain, "--margin",
                     str(BOOK_MARGIN), "--out", excluded, "--keep", keep,
                     *sum([["--done", f] for f in done_files], [])]).strip()
    log("book: " + out)
    return read_key_values(out)


def step_book(args):
    d = os.path.join(args.cache, "book")
    os.makedirs(d, exist_ok=True)
    excluded = os.path.join(d, "excluded.txt")
    keep = os.path.join(d, "fixed-lines.txt")
    with open(keep, "w") as f:
        f.write(FIXED_LINES)
    if not os.path.exists(excluded):
        open(excluded, "w").close()
    plain = os.path.join(d, "lines.txt")
    source = os.path.join(d, "BookLines.cpp")
    done = lambda: sorted(os.path.join(d, f) for f in os.listdir(d) if f.startswith("checked-"))
    state = None
    for round_ in range(1, BOOK_ROUNDS + 1):
        run(book_lines_command(args, excluded, plain, source), stdout=subprocess.DEVNULL)
        state = book_exclude(args, plain, done(), excluded, keep)
        if state["unchecked"] == "0" and state["over_margin"] == "0":
            break
        book_check(args, plain, done(), os.path.join(d, f"checked-{len(done()):02d}.txt"), f"round {round_}",
                   int(state["unchecked"]))
        state = book_exclude(args, plain, done(), excluded, keep)
    ok = state is not None and state["unchecked"] == "0" and state["over_margin"] == "0"
    if ok:
        copy_file(source, SHIPPED_BOOK)
        rebuild(args, ["train-match", "reversi-engine"])
    log(f"book: {'shipped' if ok else 'kept the current book:'} {SHIPPED_BOOK} {state}")
    save_json(args, "book.json", {"state": state, "shipped": ok})
