"""The report step: the trained data measured against the first evaluation and the data
shipped before (errors by ply, the search's accuracy, matches, the level ladder)."""

import os

from .common import SHIPPED_DATA, load_json, output_of, read_key_values, save_json, tool
from .measure import SEARCH_DEPTH, SEARCH_EMPTIES, errors_by_ply, first_evaluation, match, openings_file, search_errors

STRONGEST = 100  # the level whose strength the matches measure
STRENGTH_OPENINGS = 100  # each played with both colours
LADDER_LOWS = (10, 30, 50, 70, 90)  # each against the level LADDER_STEP above it
LADDER_STEP = 10


def step_report(args):
    first = first_evaluation(args)
    data_dir = os.path.dirname(SHIPPED_DATA)
    results = load_json(args, "report.json") or {}
    if "errors" not in results or args.redo_report:
        results["errors"] = {"trained": errors_by_ply(args, data_dir, "shipped"),
                             "first": errors_by_ply(args, first, "first")}
    for name, d in (("trained", data_dir), ("first", first)):
        out = output_of([tool(args, "train-errors"), "--startup", "--data", d])
        results.setdefault("startup", {})[name] = float(read_key_values(out)["seconds"])
    results["file_bytes"] = os.path.getsize(SHIPPED_DATA)
    save_json(args, "report.json", results)
    before = os.path.join(args.cache, "fit", "shipped-before")
    fit = load_json(args, "fit.json")
    replaced = bool(fit and fit.get("replaced"))
    if "search" not in results or args.redo_report:
        results["search"] = {"trained": search_errors(args, data_dir, "trained"),
                             "first": search_errors(args, first, "first")}
        if replaced:
            results["search"]["before"] = search_errors(args, before, "before")
        save_json(args, "report.json", results)
    openings100 = openings_file(args, STRENGTH_OPENINGS)
    if "strength" not in results:
        results["strength"] = match(args, data_dir, STRONGEST, first, STRONGEST, args.strength_games, openings100,
                                    "trained-vs-first")
        save_json(args, "report.json", results)
    # When the fit replaced the data: the new data against what was shipped before it.
    if replaced and "strength_vs_before" not in results:
        results["strength_vs_before"] = match(args, data_dir, STRONGEST, before, STRONGEST, args.strength_games,
                                              openings100, "trained-vs-before")
        save_json(args, "report.json", results)
    for low in LADDER_LOWS:
        key = f"ladder{low}"
        if key not in results:
            results[key] = match(args, data_dir, low + LADDER_STEP, data_dir, low, args.ladder_games,
                                 openings_file(args, args.ladder_games // 2), f"{low + 10}-vs-{low}")
            save_json(args, "report.json", results)
    write_report(args, results)


def match_line(name, s):
    return (f"  {name}: {100 * s['a_points']:.1f}% ({s['a_wins']}-{s['draws']}-{s['a_losses']} of "
            f"{s['games']}, mean margin {s['a_margin']:+.1f})")


def write_report(args, results):
    lines = ["Training pipeline report (tools/train/run-pipeline)", ""]
    fit = load_json(args, "fit.json")
    if fit:
        lines += [l for l in fit["log"] if l.startswith(("samples", "chosen", "model"))]
        lines.append("")
    err = results["errors"]
    for ply, aim in ((40, " (aim 4.5)"), (30, "")):
        lines.append(f"Validation MAE at {60 - ply} empties: first {err['first'][str(ply)]:.2f}, trained "
                     f"{err['trained'][str(ply)]:.2f} discs{aim}")
    lines.append("")
    before = fit["shipped_before"] if fit and fit.get("replaced") else None
    lines.append("Validation MAE in discs by ply (empties = 60 - ply): first evaluation"
                 + (", data shipped before" if before else "") + " -> trained")
    for ply in [str(p) for p in range(0, 60)] + ["all"]:
        t, f = err["trained"].get(ply), err["first"].get(ply)
        if t is None or f is None:
            continue
        b = f"{before[ply]:6.2f}, " if before and ply in before else ""
        name = f"ply {int(ply):2d} empties {60 - int(ply):2d}" if ply != "all" else "all plies"
        lines.append(f"  {name}: {f:6.2f}, {b}-> {t:6.2f}")
    for r in (fit or {}).get("rounds", []):
        lines.append(f"Relabelling round {r['round']}: validation MAE all plies {r['errors']['all']:.3f}, at 20 "
                     f"empties {r['errors']['40']:.3f}: {'kept' if r['better'] else 'not better, stopped'}")
    if "search" in results:
        lines += ["", f"Depth-{SEARCH_DEPTH} search at {SEARCH_EMPTIES} empties on held-out positions, against their "
                  "exact values (aim: within 2.6 discs, best move 72%):"]
        for name, r in results["search"].items():
            lines.append(f"  {name:8s}: mean error {r['mae']:.2f} discs, best move {r['best_move']:.1f}%, "
                         f"mean loss {r['loss']:.2f} discs ({r['positions']} positions)")
    cuts = load_json(args, "cuts.json")
    if cuts:
        lines += ["", f"Forward cuts (chosen z={cuts['chosen']}): same move as full width, nodes saved"]
        for tag, r in cuts["results"].items():
            for depth, v in sorted(r.items()):
                lines.append(f"  {tag:8s} depth {depth}: same move {100 * v['same_move']:.1f}% of "
                             f"{v['positions']}, nodes saved {100 * v['saved']:.1f}%")
    book = load_json(args, "book.json")
    if book:
        lines += ["", f"Book: {book}"]
    lines += ["", "Strength (points of the first-named side):"]
    if "strength" in results:
        s = results["strength"]
        lines.append(match_line("level 100 trained vs level 100 first evaluation", s))
    if "strength_vs_before" in results:
        s = results["strength_vs_before"]
        lines.append(match_line("level 100 trained vs level 100 with the data shipped before", s))
    for low in LADDER_LOWS:
        s = results.get(f"ladder{low}")
        if s:
            lines.append(match_line(f"level {low + 10} vs level {low}", s))
    lines += ["", f"Data file: {results['file_bytes']} bytes; engine start-up: trained "
              f"{results['startup']['trained'] * 1000:.0f} ms, first {results['startup']['first'] * 1000:.0f} ms"]
    timing = load_json(args, "timing.json") or {}
    if timing:
        lines.append("Step wall times: " + ", ".join(f"{k} {v / 60:.0f} min" for k, v in timing.items()))
    text = "\n".join(lines) + "\n"
    with open(os.path.join(args.cache, "report.txt"), "w") as f:
        f.write(text)
    print(text)
