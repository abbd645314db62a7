"""Measurements that several steps make: errors by ply, the first evaluation, matches and the
search's accuracy."""

import os
import subprocess

from .common import (FIRST_WEIGHTS, PipelineError, Progress, line_starting, log, output_of, read_key_values,
                     run, tool)
from .data import games_file, label_dir
from .executors import Job

SEARCH_EMPTIES = 24  # the search's accuracy is measured at this many empties
SEARCH_DEPTH = 8
OPENING_PLIES = 8


def errors_by_ply(args, data_dir, name):
    """Validation MAE of the engine's evaluation with a data file: {"ply": mae, "all": mae}."""
    out = output_of([tool(args, "train-errors"), "--labels", label_dir(args), "--data", data_dir, "--name", name])
    result = {}
    for line in out.splitlines():
        if line.startswith("errors "):
            kv = read_key_values(line)
            result[kv["ply"]] = float(kv["mae"])
    for key in ("all",):
        if key not in result:
            raise PipelineError(f"train-errors --data {data_dir}: no errors over all plies in its output")
    return result


def better_errors(new, old):
    """The new evaluation is better: lower error overall and at 20 and 30 empties."""
    return all(new[k] < old[k] for k in ("all", "40", "30") if k in new and k in old)


def first_evaluation(args):
    """The first shipped evaluation, remade from its committed square weights."""
    d = os.path.join(args.cache, "first-eval")
    os.makedirs(d, exist_ok=True)
    model = os.path.join(d, "first.model")
    run([tool(args, "square-model"), FIRST_WEIGHTS, model], stdout=subprocess.DEVNULL)
    run([tool(args, "packer"), model, os.path.join(d, "title.ccz")], stdout=subprocess.DEVNULL)
    return d


def openings_file(args, count, plies=OPENING_PLIES):
    """Openings of distinct validation games, in the games file's (hash) order."""
    path = os.path.join(args.cache, f"openings-{count}.txt")
    seen = []
    with open(games_file(args)) as f:
        for line in f:
            if line.startswith("#"):
                continue
            _, split, _, moves = line.split()
            if split == "V" and moves[:2 * plies] not in seen and len(moves) >= 2 * plies:
                seen.append(moves[:2 * plies])
            if len(seen) == count:
                break
    if not seen:
        raise PipelineError(f"no validation game of {plies} plies or more in {games_file(args)}")
    if len(seen) < count:
        log(f"openings: {len(seen)} distinct validation openings of {count} asked; the matches repeat them")
    with open(path, "w") as f:
        f.write("".join(m + "\n" for m in seen))
    return path


def match(args, a_data, a_level, b_data, b_level, games, openings, tag):
    per_job = max(2, 2 * ((games + 2 * args.jobs - 1) // (2 * args.jobs)))
    jobs = [Job([tool(args, "train-match"), "--a-data", a_data, "--b-data", b_data, "--a-level", str(a_level),
                 "--b-level", str(b_level), "--openings", openings, "--first", str(g),
                 "--games", str(min(per_job, games - g))]) for g in range(0, games, per_job)]
    progress = Progress(f"match {tag}", games, "games")
    outputs = args.local_executor.run(f"match {tag}", jobs,
                                      lambda i, line: progress.step() if line.startswith("game ") else None)
    progress.finish()
    margins = [int(read_key_values(line)["a_margin"]) for lines in outputs for line in lines
               if line.startswith("game ")]
    if len(margins) != games:
        raise PipelineError(f"match {tag}: {len(margins)} games played of {games} asked")
    wins = sum(m > 0 for m in margins)
    draws = sum(m == 0 for m in margins)
    return {"games": len(margins), "a_wins": wins, "draws": draws, "a_losses": len(margins) - wins - draws,
            "a_points": (wins + 0.5 * draws) / len(margins), "a_margin": sum(margins) / len(margins)}


def search_errors(args, data_dir, name):
    """A depth-8 search with the data on held-out positions at 24 empties, against their exact
    values (solved once into the cache): {"mae", "best_move", "loss"}."""
    solved = os.path.join(args.cache, "search-solved")
    run([tool(args, "train-search-errors"), "--labels", label_dir(args), "--solve", solved,
         "--empties", str(SEARCH_EMPTIES), "--positions", str(args.search_positions),
         "--jobs", str(args.jobs)])
    command = [tool(args, "train-search-errors"), "--exact", solved, "--data", data_dir,
               "--depth", str(SEARCH_DEPTH), "--name", name]
    out = output_of(command)
    kv = read_key_values(line_starting(out.splitlines(), "search ", "train-search-errors --exact"))
    return {"positions": int(kv["positions"]), "mae": float(kv["mae"]),
            "best_move": float(kv["best_move"].rstrip("%")), "loss": float(kv["loss"])}
