"""The fit step (the evaluation's tables fitted, packed, shipped when better) and the relabel
step (the searched positions labelled again with the data just fitted)."""

import os
import shutil
import subprocess

from .common import (SHIPPED_DATA, SHIPPED_MANIFEST, PipelineError, copy_file, chunk_folder, file_digest, fnv1a64,
                     line_starting, load_json, log, read_key_values, replace_file, run, save_json, tool)
from .data import label_dir, label_positions, position_labels_dir
from .measure import better_errors, errors_by_ply, first_evaluation

# Stage plans tried by the fit: stages every k plies, and ply 59 of its own (the engine's
# record map otherwise evaluates ply 59 with the ply-60 disc count).
STAGE_SPACINGS = [6, 4, 3, 2]
RIDGES = [10, 3, 30]
LAST_STAGE_PLY = 59
# Ply regions over which the mixed plan takes the spacing that measured best.
FIT_REGIONS = [(0, 12), (12, 24), (24, 36), (36, 48), (48, 59)]


def stage_plan(spacing):
    plies = list(range(spacing, LAST_STAGE_PLY, spacing))
    return ",".join(str(p) for p in plies + [LAST_STAGE_PLY])


def write_manifest(data_path, note):
    replace_file(SHIPPED_MANIFEST, lambda f: f.write(
        "# Written by tools/train/run-pipeline (fit step) when it shipped Resources/title.ccz.\n"
        f"# {note}\n"
        f"title.ccz fnv1a64={fnv1a64(data_path):016x} bytes={os.path.getsize(data_path)}\n"))


def run_fit(args, plans, ridges, model, errors, plan_errors, positions=None):
    cmd = [tool(args, "train-fit"), "--labels", label_dir(args), "--threads", str(args.jobs),
           "--iterations", str(args.iterations), "--plan-errors", plan_errors]
    positions = positions or position_labels_dir(args)
    if not args.records_only and os.path.isdir(positions):
        cmd += ["--positions", positions]
    if model:
        cmd += ["--model", model, "--errors", errors]
    for plan in plans:
        cmd += ["--stages", plan]
    for ridge in ridges:
        cmd += ["--ridge", str(ridge)]
    log("$ " + " ".join(cmd))
    out = []
    with subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True) as proc:
        for line in proc.stdout:
            log("fit: " + line.rstrip())
            out.append(line.rstrip())
    if proc.returncode != 0:
        raise PipelineError(f"fit: train-fit failed (exit status {proc.returncode})")
    return out


def chosen_line(fit_log):
    return line_starting(fit_log, "chosen ", "train-fit", last=True)


def mixed_plan(plan_errors_path, spacings):
    """Stages as dense as measured useful: in each region the spacing whose plan had the
    lowest validation error there."""
    errors = {}
    with open(plan_errors_path) as f:
        for line in f:
            kv = read_key_values(line)
            errors.setdefault(kv["plan"], {})[int(kv["ply"])] = float(kv["mae"])
    plies = []
    for lo, hi in FIT_REGIONS:
        def region_error(spacing):
            e = errors.get(stage_plan(spacing), {})
            values = [e[p] for p in range(lo, hi) if p in e]
            return sum(values) / len(values) if values else float("inf")
        k = min(spacings, key=region_error)
        plies += [p for p in range(lo, hi) if p % k == 0 and p > 0]
    return ",".join(str(p) for p in sorted(set(plies + [LAST_STAGE_PLY])))


def ship_data(fit_dir, fit_log, note=""):
    """The fitted data file of `fit_dir` becomes the shipped one, its run in the manifest."""
    copy_file(os.path.join(fit_dir, "title.ccz"), SHIPPED_DATA)
    samples = next((l for l in fit_log if l.startswith("samples ")), "")
    write_manifest(SHIPPED_DATA, f"{samples}; {chosen_line(fit_log)}{note}")


def step_fit(args):
    d = os.path.join(args.cache, "fit")
    os.makedirs(d, exist_ok=True)
    model = os.path.join(d, "trained.model")
    # Uniform plans first; then the plan mixed from them by region against the best of them,
    # at every penalty.
    uniform_errors = os.path.join(d, "plan-errors-uniform.txt")
    fit_log = run_fit(args, [stage_plan(k) for k in args.stage_spacings], args.ridges[:1], None, None,
                      uniform_errors)
    best_uniform = read_key_values(line_starting(fit_log, "chosen ", "train-fit"))["plies"]
    mixed = mixed_plan(uniform_errors, args.stage_spacings)
    plans = [best_uniform] + ([mixed] if mixed != best_uniform else [])
    log(f"fit: best uniform plan {best_uniform}; mixed plan {mixed}")
    fit_log += run_fit(args, plans, args.ridges, model, os.path.join(d, "fit-errors.txt"),
                       os.path.join(d, "plan-errors-final.txt"))
    run([tool(args, "packer"), model, os.path.join(d, "title.ccz")])
    first = first_evaluation(args)
    shipped_dir = os.path.join(d, "shipped-before")
    os.makedirs(shipped_dir, exist_ok=True)
    shutil.copyfile(SHIPPED_DATA, os.path.join(shipped_dir, "title.ccz"))
    new = errors_by_ply(args, d, "trained")
    old = errors_by_ply(args, shipped_dir, "shipped")
    base = errors_by_ply(args, first, "first")
    replaced = better_errors(new, old) and file_digest(SHIPPED_DATA) != file_digest(os.path.join(d, "title.ccz"))
    if replaced:
        ship_data(d, fit_log)
    log(f"fit: validation MAE all plies: trained {new['all']:.3f}, shipped before {old['all']:.3f}, "
        f"first {base['all']:.3f} discs; {'replaced' if replaced else 'kept'} {SHIPPED_DATA}")
    save_json(args, "fit.json", {"trained": new, "shipped_before": old, "first": base,
                                 "replaced": replaced, "log": fit_log,
                                 "file_bytes": os.path.getsize(os.path.join(d, "title.ccz"))})


def step_relabel(args):
    """Rounds after the fit: the generated positions' searched labels made again by a search
    with the data just fitted (their exact labels kept), and the chosen plan and penalty fitted
    again on them; a round's data replace the fit's when they measure better, and the rounds
    stop at the first that does not."""
    d = os.path.join(args.cache, "fit")
    fit = load_json(args, "fit.json")
    if not fit:
        raise PipelineError("relabel: run the fit step first")
    if args.records_only or args.label_rounds <= 0:
        log("relabel: no rounds asked")
        return
    if "rounds" in fit:
        log("relabel: this fit's rounds are done")
        return
    chosen = read_key_values(chosen_line(fit["log"]))
    trained_dir, labels = d, position_labels_dir(args)
    current = fit["trained"]
    rounds = []
    for r in range(1, args.label_rounds + 1):
        # Named by the data that label it, so that labels of another fit are never taken.
        data_digest = file_digest(os.path.join(trained_dir, "title.ccz"))[:12]
        out = chunk_folder(args, f"position-labels-r{r}-{data_digest}")
        label_positions(args, out, trained_dir, exact_from=labels)
        rd = os.path.join(d, f"round-{r}")
        os.makedirs(rd, exist_ok=True)
        model = os.path.join(rd, "trained.model")
        round_log = run_fit(args, [chosen["plies"]], [chosen["ridge"]], model,
                            os.path.join(rd, "fit-errors.txt"), os.path.join(rd, "plan-errors.txt"),
                            positions=out)
        run([tool(args, "packer"), model, os.path.join(rd, "title.ccz")])
        errors = errors_by_ply(args, rd, f"round-{r}")
        better = better_errors(errors, current)
        rounds.append({"round": r, "errors": errors, "better": better})
        log(f"relabel: round {r}: validation MAE all plies {errors['all']:.3f} against "
            f"{current['all']:.3f}, at 20 empties {errors.get('40', float('nan')):.3f} against "
            f"{current.get('40', float('nan')):.3f}: {'better' if better else 'not better, stopped'}")
        if not better:
            break
        trained_dir, labels, current = rd, out, errors
        fit["log"] += round_log
    fit["rounds"] = rounds
    if trained_dir != d:
        shutil.copyfile(os.path.join(trained_dir, "title.ccz"), os.path.join(d, "title.ccz"))
        shutil.copyfile(os.path.join(trained_dir, "trained.model"), os.path.join(d, "trained.model"))
        fit["trained"] = current
        old = fit["shipped_before"]
        fit["replaced"] = better_errors(current, old)
        if fit["replaced"]:
            ship_data(d, fit["log"], f"; relabelled in {len(rounds)} rounds")
        fit["file_bytes"] = os.path.getsize(os.path.join(d, "title.ccz"))
    save_json(args, "fit.json", fit)
