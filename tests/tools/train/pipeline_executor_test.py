"""The local executor: a failed job is run again, then stops the step naming it; a job counts
as done only with status 0 and its files written; the output returned is that of the attempt
that succeeded. And a missing line of a tool's output is an error that names it."""

import os
import shlex
import shutil
import sys
import tempfile
import unittest

import pipeline_test_support  # noqa: F401 (puts the pipeline package on the path)

from pipeline.common import PipelineError, line_starting
from pipeline.executors import Job, LocalExecutor, array_ranges


class LocalJobs(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pipeline-executor-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_a_job_that_fails_once_is_run_again_and_only_its_good_attempt_counts(self):
        once = Job(["sh", "-c", f"if [ -e {self.path('mark')} ]; then echo good; echo x > {self.path('out')}; "
                                f"else touch {self.path('mark')}; echo lost; exit 1; fi"], [self.path("out")])
        other = Job(["sh", "-c", "echo other"])
        seen = []
        outputs = LocalExecutor(2, attempts=2).run("t", [once, other], lambda i, line: seen.append(line))
        self.assertEqual(outputs, [["good"], ["other"]])
        self.assertIn("lost", seen)  # the progress saw it; the result does not hold it

    def test_a_job_failing_every_attempt_stops_the_step_with_its_name(self):
        cases = [("exit status", Job(["sh", "-c", "exit 4"], [self.path("never.bin")]), "exit status 4"),
                 ("no output file", Job(["true"], [self.path("silent.bin")]), "silent.bin (exit status 0")]
        for name, job, expected in cases:
            with self.subTest(name):
                counter = self.path(f"runs-{name.replace(' ', '-')}")
                counted = Job(["sh", "-c", f"echo run >> {counter}; " + shlex.join(job.command)], job.outputs)
                fine = Job(["sh", "-c", "echo fine"])
                with self.assertRaises(PipelineError) as caught:
                    LocalExecutor(2, attempts=3).run("agree", [fine, counted])
                self.assertIn("agree: 1 of 2 jobs failed 3 times", str(caught.exception))
                self.assertIn(expected, str(caught.exception))
                with open(counter) as f:
                    self.assertEqual(len(f.readlines()), 3)


class Helpers(unittest.TestCase):
    def test_a_missing_line_is_an_error_naming_the_tool(self):
        lines = ["samples n=3", "chosen plies=1 ridge=10", "chosen plies=2 ridge=3"]
        self.assertEqual(line_starting(lines, "chosen ", "train-fit"), lines[1])
        self.assertEqual(line_starting(lines, "chosen ", "train-fit", last=True), lines[2])
        with self.assertRaisesRegex(PipelineError, "train-search-errors: no line starting with 'search'"):
            line_starting(lines, "search ", "train-search-errors")

    def test_array_lists_join_runs_of_indices(self):
        for indices, expected in (([0], "0"), ([0, 1, 2], "0-2"), ([0, 2, 3, 4, 9], "0,2-4,9")):
            self.assertEqual(array_ranges(indices), expected)


if __name__ == "__main__":
    sys.exit(unittest.main())
