"""The data steps: the records read, their labels, positions beyond them and their labels.
Their chunks are the work that the Slurm executor spreads over a cluster."""

import glob
import json
import os

from .common import (PipelineError, Progress, chunk_folder, count_games, file_digest, log, run, tool)
from .executors import Job

CHUNK_GAMES = 64  # games per labelling job: an interruption loses at most one chunk per job
# Chunks of a Slurm task of the positions steps. A chunk of generated games takes about 0.5 s,
# so a task makes 16 (8 s); a chunk of their labels 5 s at depth 6 and a minute or two at
# depth 12 solved from 22 empties, so a task labels one, and 3,400 chunks keep 64 nodes busy
# to the end.
POSITION_CHUNKS_PER_TASK = 16
LABEL_CHUNKS_PER_TASK = 1


def step_records(args):
    out = os.path.join(args.cache, "games.txt")
    if os.path.exists(out) and not args.redo:
        log(f"records: {out} exists")
        return
    run([tool(args, "train-records"), "--wthor", args.archives, "--out", out])


def games_file(args):
    path = os.path.join(args.cache, "games.txt")
    if not os.path.exists(path):
        raise PipelineError(f"{path} is missing: run the records step first")
    return path


def label_dir(args):
    return chunk_folder(args, f"labels-e{args.solve_empties}")


def label_chunks(args):
    games = games_file(args)
    total = count_games(games)
    n = total if args.label_games <= 0 else min(total, args.label_games)
    d = label_dir(args)
    os.makedirs(d, exist_ok=True)
    plan = {"games_file": file_digest(games), "chunk_games": CHUNK_GAMES,
            "solve_empties": args.solve_empties}
    plan_path = os.path.join(d, "plan.json")
    if os.path.exists(plan_path):
        with open(plan_path) as f:
            old = json.load(f)
        if old != plan:
            raise PipelineError(f"label: {d} was made from other games or settings; move it away first")
    else:
        with open(plan_path, "w") as f:
            json.dump(plan, f)
    chunks = []
    for k in range((n + CHUNK_GAMES - 1) // CHUNK_GAMES):
        first = k * CHUNK_GAMES
        chunks.append((first, min(CHUNK_GAMES, n - first), os.path.join(d, f"chunk-{k:05d}.bin")))
    return games, chunks


def step_label(args):
    games, chunks = label_chunks(args)
    todo = [c for c in chunks if not os.path.exists(c[2])]
    total_games = sum(c[1] for c in chunks)
    progress = Progress("label", total_games, "games")
    progress.resume_from(total_games - sum(c[1] for c in todo))
    log(f"label: {len(chunks)} chunks of {CHUNK_GAMES} games, {len(todo)} to do, "
        f"{args.chunk_executor.name} executor, solving from {args.solve_empties} empties")
    jobs = [Job([tool(args, "train-label"), "--games", games, "--first", str(first),
                 "--count", str(count), "--out", out, "--solve-empties", str(args.solve_empties),
                 "--data", args.label_data], [out]) for first, count, out in todo]
    args.chunk_executor.run("label", jobs, lambda i, line: progress.step() if line.startswith("game ") else None)
    progress.finish()


def chunk_ranges(paths, per_task):
    """(first, count) of each run of `per_task` chunks of which at least one is missing."""
    return [(first, min(per_task, len(paths) - first)) for first in range(0, len(paths), per_task)
            if not all(os.path.exists(p) for p in paths[first:first + per_task])]


def spread(args, title, command, paths, per_task):
    """The missing chunks of `paths` made by Slurm tasks, `per_task` chunks each, before the
    command runs here over all of them (then with nothing left to make but its last pass)."""
    ranges = chunk_ranges(paths, per_task)
    jobs = [Job(command + ["--first-chunk", str(first), "--chunk-count", str(count), "--jobs", "1"],
                paths[first:first + count]) for first, count in ranges]
    progress = Progress(title, len(paths), "chunks")
    progress.resume_from(len(paths) - sum(count for _, count in ranges))
    args.chunk_executor.run(title, jobs, lambda i, line: progress.step() if line.startswith("chunk ") else None)
    progress.finish()


def positions_dir(args):
    return chunk_folder(args, "positions")


def step_positions(args):
    if args.position_chunks <= 0:
        log("positions: none asked (--position-chunks 0)")
        return
    out = positions_dir(args)
    command = [tool(args, "train-positions"), "--games", games_file(args), "--out", out,
               "--chunks", str(args.position_chunks), "--seed", str(args.position_seed)]
    if args.chunk_executor.name != "local":
        paths = [os.path.join(out, f"chunk-{k:05d}.bin") for k in range(args.position_chunks)]
        spread(args, "positions", command, paths, POSITION_CHUNKS_PER_TASK)
    run(command + ["--jobs", str(args.jobs)])


def label_positions(args, out, data_dir, exact_from=None):
    """The generated positions labelled into `out` with the data in `data_dir`."""
    source = positions_dir(args)
    inputs = sorted(glob.glob(os.path.join(source, "distinct-*.bin")))
    if not inputs:
        raise PipelineError(f"no generated positions in {source}: run the positions step first")
    command = [tool(args, "train-position-labels"), "--in", source, "--out", out,
               "--exact-empties", str(args.position_exact_empties), "--depth", str(args.position_depth),
               "--data", data_dir] + (["--exact-from", exact_from] if exact_from else [])
    if args.chunk_executor.name != "local":
        paths = [os.path.join(out, "labelled-" + os.path.basename(p)[len("distinct-"):]) for p in inputs]
        spread(args, f"position labels {os.path.basename(out)}", command, paths, LABEL_CHUNKS_PER_TASK)
    run(command + ["--jobs", str(args.jobs)])


def position_labels_dir(args):
    return chunk_folder(args, "position-labels")


def step_position_labels(args):
    label_positions(args, position_labels_dir(args), args.label_data)
