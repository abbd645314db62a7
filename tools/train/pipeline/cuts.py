"""The cuts step: forward-cut statistics of the trained evaluation, candidate tables fitted
from them and measured against full width, the best shipped when better than the current.

A candidate is compiled into a build folder of the cache's own (CMake's
REVERSI_SELECTIVITY_DATA names the table source it compiles in), so the committed
Classes/ai/SelectivityData.cpp changes only when a candidate is shipped, and then whole."""

import json
import os
import subprocess

from .common import (ROOT, SHIPPED_CUTS, SHIPPED_DATA, Progress, copy_file, log, output_of,
                     read_key_values, rebuild, run, save_json, tool)
from .costs import CUT_PLIES
from .data import games_file
from .executors import Job

CUT_Z = [1.0, 1.5, 2.0]
CUT_DEPTH = 12  # the deep search of a pair
CUT_EXACT_EMPTIES = 24  # pairs solved exactly from here
AGREE_PLIES = "12-44"
AGREE_DEPTHS = (10, 12)
# A candidate is better when it picks the full-width move at least as often at both depths,
# more often at one by this share or saving more nodes, and saves at most this share of nodes
# less at depth 12.
AGREE_GAIN = 0.01
NODES_GIVEN_UP = 0.03


def agreement(args, train_cuts, data_dir, tag, positions):
    """Selective against full-width deepening with the cut tables compiled into `train_cuts`."""
    d = os.path.join(args.cache, "cuts")
    per_job = max(1, (positions + args.jobs - 1) // args.jobs)
    jobs = [Job([train_cuts, "agree", "--games", games_file(args), "--plies", AGREE_PLIES,
                 "--positions", str(min(per_job, positions - k)), "--skip", str(k), "--data", data_dir])
            for k in range(0, positions, per_job)]
    progress = Progress(f"agree {tag}", positions, "positions")
    outputs = args.local_executor.run(f"agree {tag}", jobs,
                                      lambda i, line: progress.step() if line.startswith("agree ") else None)
    progress.finish()
    rows = [read_key_values(line) for lines in outputs for line in lines if line.startswith("agree ")]
    summary = {}
    for depth in AGREE_DEPTHS:
        got = [r for r in rows if f"same{depth}" in r]
        if not got:
            continue
        same = sum(int(r[f"same{depth}"]) for r in got) / len(got)
        full = sum(int(r[f"full_nodes{depth}"]) for r in got)
        selective = sum(int(r[f"selective_nodes{depth}"]) for r in got)
        summary[depth] = {"positions": len(got), "same_move": same, "full_nodes": full,
                          "selective_nodes": selective, "saved": 1 - selective / full}
    with open(os.path.join(d, f"agree-{tag}.json"), "w") as f:
        json.dump(summary, f, indent=1)
    return summary


def candidate_build(args):
    """train-cuts built in the cache's own folder with the candidate table of
    CACHE/cuts/candidate/SelectivityData.cpp compiled in: (that source's path, a function that
    builds it and returns the tool)."""
    d = os.path.join(args.cache, "cuts")
    source = os.path.join(d, "candidate", "SelectivityData.cpp")
    build = os.path.join(d, "candidate-build")
    os.makedirs(os.path.dirname(source), exist_ok=True)

    def build_candidate():
        if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
            run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DREVERSI_WITH_FRAMEWORK=OFF",
                 f"-DREVERSI_SELECTIVITY_DATA={source}"], stdout=subprocess.DEVNULL)
        rebuild(args, ["train-cuts"], build=build)
        return tool(args, "train-cuts", build=build)

    return source, build_candidate


def better_than(r, current):
    if 12 not in r or 12 not in current:
        return False
    same = {k: r[k]["same_move"] - current[k]["same_move"] for k in r if k in current}
    saved = r[12]["saved"] - current[12]["saved"]
    return (all(v >= 0 for v in same.values()) and saved >= -NODES_GIVEN_UP
            and (max(same.values()) >= AGREE_GAIN or saved > 0))


def step_cuts(args):
    d = os.path.join(args.cache, "cuts")
    os.makedirs(d, exist_ok=True)
    data_dir = os.path.dirname(SHIPPED_DATA)
    games = games_file(args)
    plies = list(CUT_PLIES)
    jobs, outputs = [], []
    for ply in plies:
        out = os.path.join(d, f"pairs-{ply:02d}.txt")
        outputs.append(out)
        if not os.path.exists(out):
            jobs.append(Job([tool(args, "train-cuts"), "pairs", "--games", games, "--plies", f"{ply}-{ply}",
                             "--per-ply", str(args.cut_positions), "--depth", str(CUT_DEPTH),
                             "--exact-empties", str(CUT_EXACT_EMPTIES), "--out", out, "--data", data_dir],
                            [out]))
    progress = Progress("cuts pairs", len(plies) * args.cut_positions, "positions")
    progress.resume_from((len(plies) - len(jobs)) * args.cut_positions)
    args.local_executor.run("cuts pairs", jobs, lambda i, line: progress.step() if line.startswith("pair ") else None)
    progress.finish()
    results = {"current": agreement(args, tool(args, "train-cuts"), data_dir, "current", args.agree_positions)}
    candidate_source, build_candidate = candidate_build(args)
    candidates = {}
    for z in args.cut_z:
        source = os.path.join(d, f"SelectivityData-z{z}.cpp")
        out = output_of([tool(args, "train-cuts"), "fit", "--z", str(z), "--out", source,
                         *sum([["--pairs", o] for o in outputs], [])])
        log("cuts: " + out.strip().replace("\n", "\ncuts: "))
        copy_file(source, candidate_source)
        candidates[z] = source
        results[f"z{z}"] = agreement(args, build_candidate(), data_dir, f"z{z}", args.agree_positions)
    # At about the current cost, the full-width move more often; of the better candidates, the
    # one that agrees most at depth 12.
    best = None
    for z in args.cut_z:
        r = results[f"z{z}"]
        if better_than(r, results["current"]) and (
                best is None or r[12]["same_move"] > results[f"z{best}"][12]["same_move"]):
            best = z
    if best is not None:
        copy_file(candidates[best], SHIPPED_CUTS)
    rebuild(args, ["train-cuts", "train-match", "train-book-check", "reversi-engine"])
    log(f"cuts: {'shipped z=' + str(best) if best is not None else 'kept the current tables'}")
    save_json(args, "cuts.json", {"results": results, "chosen": best})
