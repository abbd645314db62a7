"""The steps, in the order they run: each its name, the tools it needs built, what its work
costs for a plan (costs.py), whether --budget scales it, and the function that runs it."""

from dataclasses import dataclass
from typing import Callable

from . import book, costs, cuts, data, fit, report


@dataclass(frozen=True)
class Step:
    name: str
    tools: tuple
    work: Callable  # (plan, record games, jobs) -> seconds of one process
    scales: bool  # --budget scales its sizes
    run: Callable  # (args) -> None
    makes: str  # what it leaves, for --help


STEPS = (
    Step("records", ("train-records",), costs.records, False, data.step_records,
         "game records read, checked, deduplicated and split -> CACHE/games.txt"),
    Step("label", ("train-label",), costs.label, True, data.step_label,
         "exact labels by the engine's own endgame solver, in chunks -> CHUNKS/labels-eE/"),
    Step("positions", ("train-positions",), costs.positions, True, data.step_positions,
         "positions beyond the records, in chunks -> CHUNKS/positions/"),
    Step("position-labels", ("train-position-labels",), costs.position_labels, True, data.step_position_labels,
         "their labels, solved or searched, in chunks -> CHUNKS/position-labels/"),
    Step("fit", ("train-fit", "train-errors", "packer", "square-model"), costs.fit, True, fit.step_fit,
         "evaluation tables by regularised least squares, packed -> Resources/title.ccz"),
    Step("relabel", ("train-position-labels", "train-fit", "train-errors", "packer"), costs.relabel, True,
         fit.step_relabel, "the searched positions labelled again with the trained data, refitted"),
    Step("cuts", ("train-cuts",), costs.cuts, True, cuts.step_cuts,
         "forward-cut statistics of the trained evaluation -> Classes/ai/SelectivityData.cpp"),
    Step("book", ("train-book-check", "book-lines"), costs.book, False, book.step_book,
         "the opening book, every line checked by search -> Classes/ai/BookLines.cpp"),
    Step("report", ("train-match", "train-errors", "train-cuts", "train-search-errors", "packer", "square-model"),
         costs.report, True, report.step_report, "measurements against the first evaluation -> CACHE/report.txt"),
)

STEP_NAMES = [step.name for step in STEPS]
