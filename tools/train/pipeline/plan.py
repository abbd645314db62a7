"""--budget: the full run's sizes scaled by one factor so that the estimate fits the hours."""

import os

from . import table
from .common import PipelineError, clock, count_games, log

RECORD_GAMES = 136015  # the records' distinct games, for a plan made before the records step
# The full run's sizes, which --budget scales down, with the least worth measuring.
FULL_POSITION_CHUNKS = 3400
MIN_LABEL_GAMES = 4000
MIN_POSITION_CHUNKS = 40
MIN_STRENGTH_GAMES = 40
MIN_LADDER_GAMES = 20
MIN_CUT_POSITIONS = 8
MIN_AGREE_POSITIONS = 40
MIN_SEARCH_POSITIONS = 100
HALF_SIZE = 0.5  # below it the fit tries one stage plan and one penalty
SMALL_FIT_SPACINGS = [3]

PLAN_KEYS = ["label_games", "position_chunks", "label_rounds", "stage_spacings", "ridges", "iterations",
             "cut_positions", "agree_positions", "strength_games", "ladder_games", "search_positions"]


def plan_seconds(plan, jobs, record_games):
    """Estimated wall time of each step of a plan on `jobs` processes."""
    return {step.name: step.work(plan, record_games, jobs) / jobs for step in table.STEPS}


def budget_plan(full, jobs, record_games, hours):
    """The full plan scaled down so that its estimate fits `hours` on `jobs` processes (never
    scaled up): every size by the same factor, none below the least worth measuring; under
    half the full size the fit tries one stage plan and one penalty. The records and the
    book's checks do not scale."""
    seconds = plan_seconds(full, jobs, record_games)
    fixed = sum(seconds[step.name] for step in table.STEPS if not step.scales)
    scalable = sum(seconds.values()) - fixed
    scale = max(0.0, min(1.0, (hours * 3600 - fixed) / scalable))
    plan = dict(full)
    if scale >= 1.0:
        return plan, scale

    def scaled(value, least, even=False):
        v = max(least, int(value * scale))
        return v + (v % 2) if even else v

    plan["label_games"] = min(record_games, scaled(full["label_games"] or record_games, MIN_LABEL_GAMES))
    plan["position_chunks"] = scaled(full["position_chunks"], MIN_POSITION_CHUNKS)
    plan["strength_games"] = scaled(full["strength_games"], MIN_STRENGTH_GAMES, even=True)
    plan["ladder_games"] = scaled(full["ladder_games"], MIN_LADDER_GAMES, even=True)
    plan["cut_positions"] = scaled(full["cut_positions"], MIN_CUT_POSITIONS)
    plan["agree_positions"] = scaled(full["agree_positions"], MIN_AGREE_POSITIONS)
    plan["search_positions"] = scaled(full["search_positions"], MIN_SEARCH_POSITIONS)
    if scale < HALF_SIZE:
        plan["stage_spacings"] = SMALL_FIT_SPACINGS
        plan["ridges"] = full["ridges"][:1]
    return plan, scale


def apply_budget(args, steps):
    """Sets the run's sizes from --budget and prints the plan with each step's estimate."""
    games_file = os.path.join(args.cache, "games.txt")
    record_games = count_games(games_file) if os.path.exists(games_file) else RECORD_GAMES
    full = {k: getattr(args, k) for k in PLAN_KEYS}
    if args.budget is not None:
        if args.budget <= 0:
            raise PipelineError(f"--budget {args.budget:g}: give the hours the run may take, more than 0")
        plan, scale = budget_plan(full, args.jobs, record_games, args.budget)
        for k, v in plan.items():
            setattr(args, k, v)
        log(f"budget: {args.budget:g} h on {args.jobs} jobs: sizes at {100 * scale:.0f}% of the full run")
    plan = {k: getattr(args, k) for k in PLAN_KEYS}
    seconds = plan_seconds(plan, args.jobs, record_games)
    chosen = {s: t for s, t in seconds.items() if s in steps}
    log("plan: " + ", ".join(f"{k}={v}" for k, v in plan.items()))
    log("estimate: " + ", ".join(f"{s} {clock(t)}" for s, t in chosen.items())
        + f"; in all {clock(sum(chosen.values()))} (steps done before take less)")
