"""The command line of tools/train/run-pipeline."""

import argparse
import os
import subprocess
import sys
import time

from . import table
from .common import (RECORDS_ARCHIVES, RECORDS_LOGBOOK, RECORDS_VARIABLE, ROOT, PipelineError, load_json, log, run,
                     save_json)
from .cuts import CUT_Z
from .executors import ATTEMPTS, LocalExecutor, SlurmExecutor
from .fit import RIDGES, STAGE_SPACINGS
from .plan import FULL_POSITION_CHUNKS, apply_budget

USAGE = """Training pipeline of the computer player's data, one command from the repository root:

    tools/train/run-pipeline [--records DIR] [--jobs N] [--budget HOURS] [--steps records,label,...]
                             [--executor local|slurm --shared-dir PATH [--slurm-partition P]
                              [--slurm-args "ARGS"]]

The game records are not in the repository: DIR (default: the REVERSI_RECORDS environment
variable) is the records folder, holding wthor/WTH_YYYY.pgn (the tournament archives) and
logistello/logbook.gam (the opening lines); README.md says where it comes from.

Steps, in order (each reuses what an earlier run left, so an interrupted run resumes where it
stopped; CHUNKS is --shared-dir when given, else the cache):

""" + "\n".join(f"  {s.name:16s} {s.makes}" for s in table.STEPS) + """

The records and the book read the yearly archives of --records (DATA/wthor by default), in the
text form (WTH_YYYY.pgn) or the federation's binary form (WTH_YYYY.wtb with WTHOR.JOU and
WTHOR.TRN), a year in both forms once, from its text.

The shipped files are only replaced when the new data measures better than what they hold
(see the fit and report steps). The cache (default build/train-cache) is never committed.
This script only orchestrates: the work is done by the C++ programs in tools/train.
"""


RECORDS_STEPS = ("records", "book")  # the steps that read the records folder


def build_tools(build, steps):
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DREVERSI_WITH_FRAMEWORK=OFF"])
    targets = sorted({t for s in table.STEPS if s.name in steps for t in s.tools})
    run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2), "--target", *targets],
        stdout=subprocess.DEVNULL)


def number_list(kind):
    return lambda text: [kind(x) for x in text.split(",")]


def parser():
    p = argparse.ArgumentParser(description=USAGE, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--steps", default=",".join(table.STEP_NAMES), help="comma-separated steps to run")
    p.add_argument("--build", default=os.path.join(ROOT, "build"), help="build directory")
    p.add_argument("--no-build", action="store_true", help="use the tools as built, without building them")
    p.add_argument("--cache", default=os.path.join(ROOT, "build", "train-cache"),
                   help="directory of intermediate files")
    p.add_argument("--records", "--data", dest="data", metavar="DIR",
                   default=os.environ.get(RECORDS_VARIABLE),
                   help=f"the records folder, holding {RECORDS_ARCHIVES}/ and {RECORDS_LOGBOOK} "
                        f"(default: ${RECORDS_VARIABLE})")
    p.add_argument("--archives", default=None, metavar="DIR",
                   help="folder of the yearly game archives, the text form (WTH_YYYY.pgn) or the "
                        "federation's binary form (WTH_YYYY.wtb with WTHOR.JOU and WTHOR.TRN); "
                        f"default RECORDS/{RECORDS_ARCHIVES}")
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1),
                   help="processes at a time on this machine")
    p.add_argument("--executor", choices=("local", "slurm"), default="local",
                   help="where the chunked steps (label, positions, position-labels, relabel) run: "
                        "here, or as Slurm job arrays (with --shared-dir)")
    p.add_argument("--shared-dir", default=None,
                   help="folder of the chunk outputs, job scripts and logs, seen by every node "
                        "(the cache when not given; needed by --executor slurm)")
    p.add_argument("--slurm-partition", default=None, help="partition of the Slurm jobs")
    p.add_argument("--slurm-args", default="", help='extra sbatch arguments, e.g. "--time=30 --mem-per-cpu=2G"')
    p.add_argument("--attempts", type=int, default=ATTEMPTS,
                   help="runs of a failing job before the step stops with its name (and log)")
    p.add_argument("--solve-empties", type=int, default=20,
                   help="positions with at most this many empty squares are solved exactly")
    p.add_argument("--label-games", type=int, default=0,
                   help="label only this many games (in hash order, an unbiased sample); 0 all")
    p.add_argument("--label-data", default=os.path.join(ROOT, "Resources"),
                   help="evaluation data used by the solver (for move ordering only)")
    p.add_argument("--budget", type=float, default=None,
                   help="hours the run may take on --jobs processes: the sizes of the full run "
                        "(about 1 h 50 min on 15) scaled down to fit, with an estimate per step")
    p.add_argument("--position-chunks", type=int, default=FULL_POSITION_CHUNKS,
                   help="positions step: chunks of 64 generated games (about 1,660 positions each)")
    p.add_argument("--position-seed", type=int, default=1, help="positions step: the random seed")
    p.add_argument("--position-exact-empties", type=int, default=18,
                   help="position-labels step: solved exactly at this many empty squares or fewer")
    p.add_argument("--position-depth", type=int, default=6,
                   help="position-labels step: the search depth above them")
    p.add_argument("--label-rounds", type=int, default=2,
                   help="relabel step: rounds at most (each stops the rounds when not better)")
    p.add_argument("--records-only", action="store_true",
                   help="fit step: train on the records' labels alone, not on the generated positions")
    p.add_argument("--redo", action="store_true", help="remake the records file")
    p.add_argument("--iterations", type=int, default=150, help="conjugate-gradient iterations per fit")
    p.add_argument("--stage-spacings", type=number_list(int), default=STAGE_SPACINGS)
    p.add_argument("--ridges", type=number_list(float), default=RIDGES)
    p.add_argument("--cut-z", type=number_list(float), default=CUT_Z)
    p.add_argument("--cut-positions", type=int, default=40, help="positions per ply for the cut statistics")
    p.add_argument("--agree-positions", type=int, default=280, help="positions for the cut agreement")
    p.add_argument("--search-positions", type=int, default=400,
                   help="report step: held-out positions of the search's accuracy")
    p.add_argument("--strength-games", type=int, default=200)
    p.add_argument("--ladder-games", type=int, default=100)
    p.add_argument("--redo-report", action="store_true", help="measure the errors again")
    return p


def records_fault(folder, archives, steps):
    """Why the steps cannot run on the records folder given, or None."""
    needed = [s for s in steps if s in RECORDS_STEPS]
    if not needed:
        return None
    if not folder:
        return (f"the {' and '.join(needed)} {'steps read' if len(needed) > 1 else 'step reads'} the game records: "
                f"give their folder with --records DIR or set {RECORDS_VARIABLE} (see README.md)")
    paths = [archives or os.path.join(folder, RECORDS_ARCHIVES)]
    if "book" in needed:
        paths.append(os.path.join(folder, RECORDS_LOGBOOK))
    for path in paths:
        if not os.path.exists(path):
            return f"no {path}: the records folder {folder} must hold {RECORDS_ARCHIVES}/ and {RECORDS_LOGBOOK}"
    return None


def executors(args):
    """The executor of the chunked steps and the one of the measurements, which run here."""
    if args.attempts < 1:
        raise PipelineError("--attempts: at least 1")
    local = LocalExecutor(args.jobs, args.attempts)
    if args.executor == "local":
        return local, local
    if not args.shared_dir:
        raise PipelineError("--executor slurm needs --shared-dir: a folder every node of the cluster sees")
    return SlurmExecutor(args.shared_dir, args.slurm_partition, args.slurm_args, args.attempts), local


def main(argv=None):
    args = parser().parse_args(argv)
    args.build = os.path.abspath(args.build)
    args.cache = os.path.abspath(args.cache)
    args.label_data = os.path.abspath(args.label_data)  # jobs on other machines start elsewhere
    args.shared_dir = os.path.abspath(args.shared_dir) if args.shared_dir else None
    steps = [s for s in args.steps.split(",") if s]
    unknown = [s for s in steps if s not in table.STEP_NAMES]
    if unknown:
        raise PipelineError(f"unknown steps: {', '.join(unknown)} (the steps: {', '.join(table.STEP_NAMES)})")
    fault = records_fault(args.data, args.archives, steps)
    if fault:
        raise PipelineError(fault)
    if args.archives is None and args.data:
        args.archives = os.path.join(args.data, RECORDS_ARCHIVES)
    args.chunk_executor, args.local_executor = executors(args)
    os.makedirs(args.cache, exist_ok=True)
    if args.shared_dir:
        os.makedirs(args.shared_dir, exist_ok=True)
    if not args.no_build:
        build_tools(args.build, steps)
    apply_budget(args, steps)
    started = time.monotonic()
    timing = load_json(args, "timing.json") or {}
    for step in table.STEPS:
        if step.name in steps:
            t = time.monotonic()
            step.run(args)
            timing[step.name] = timing.get(step.name, 0) + time.monotonic() - t
            save_json(args, "timing.json", timing)
            log(f"{step.name}: {time.monotonic() - t:.0f} s")
    log(f"pipeline: {time.monotonic() - started:.0f} s")


def entry():
    """main() with the pipeline's faults as one line and exit status 1."""
    try:
        main()
    except KeyboardInterrupt:
        sys.exit("interrupted; run again to resume")
    except PipelineError as e:
        sys.exit(f"error: {e}")
    except subprocess.CalledProcessError as e:
        sys.exit(f"failed (exit status {e.returncode}): {' '.join(map(str, e.cmd))}; "
                 "run again to resume once it is mended")
