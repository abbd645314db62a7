"""The training pipeline's --budget planning: the full run's sizes scaled to fit a machine."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "train"))
from pipeline import plan as pipeline  # noqa: E402

GAMES = 136015
FULL = {"label_games": 0, "position_chunks": pipeline.FULL_POSITION_CHUNKS, "label_rounds": 2, "stage_spacings": [6, 4, 3, 2],
        "ridges": [10, 3, 30], "iterations": 150, "cut_positions": 40, "agree_positions": 280,
        "search_positions": 400,
        "strength_games": 200, "ladder_games": 100}


def hours_of(plan, jobs):
    return sum(pipeline.plan_seconds(plan, jobs, GAMES).values()) / 3600


class BudgetPlan(unittest.TestCase):
    def test_the_full_run_fits_three_hours_on_fifteen_cores_and_is_kept(self):
        self.assertLessEqual(hours_of(FULL, 15), 3.0)
        plan, scale = pipeline.budget_plan(FULL, 15, GAMES, 3.0)
        self.assertEqual(scale, 1.0)
        self.assertEqual(plan, FULL)

    def test_a_smaller_machine_gets_every_size_scaled_to_fit(self):
        for jobs, hours in ((2, 3.0), (4, 3.0), (2, 6.0), (8, 1.5)):
            with self.subTest(jobs=jobs, hours=hours):
                plan, scale = pipeline.budget_plan(FULL, jobs, GAMES, hours)
                self.assertLess(scale, 1.0)
                self.assertLessEqual(hours_of(plan, jobs), hours * 1.01)
                self.assertGreater(hours_of(plan, jobs), hours * 0.5)  # not needlessly small
                self.assertLess(0, plan["label_games"])
                self.assertLess(plan["label_games"], GAMES)
                self.assertLess(plan["position_chunks"], FULL["position_chunks"])
                self.assertEqual(plan["strength_games"] % 2, 0)  # both colours of each opening
                self.assertEqual(plan["ladder_games"] % 2, 0)

    def test_sizes_never_fall_below_what_is_worth_measuring(self):
        plan, scale = pipeline.budget_plan(FULL, 1, GAMES, 0.1)
        self.assertEqual(scale, 0.0)
        self.assertEqual(plan["label_games"], pipeline.MIN_LABEL_GAMES)
        self.assertEqual(plan["position_chunks"], pipeline.MIN_POSITION_CHUNKS)
        self.assertEqual(plan["strength_games"], pipeline.MIN_STRENGTH_GAMES)
        self.assertEqual(len(plan["stage_spacings"]) * len(plan["ridges"]), 1)

    def test_more_time_never_gives_less_data(self):
        last = None
        for hours in (1, 2, 4, 8, 16):
            plan, _ = pipeline.budget_plan(FULL, 2, GAMES, hours)
            sizes = (plan["label_games"] or GAMES, plan["position_chunks"], plan["strength_games"])
            if last:
                self.assertTrue(all(a >= b for a, b in zip(sizes, last)), (hours, sizes, last))
            last = sizes


if __name__ == "__main__":
    sys.exit(unittest.main())
