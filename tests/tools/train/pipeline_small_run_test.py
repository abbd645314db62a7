"""The pipeline's small end-to-end run on this machine (records made up by the test): a run
that lost chunks makes them again, byte for byte; a step whose input is missing stops with
a message that says what to run.

    pipeline_small_run_test.py BUILD_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import pipeline_test_support as support

BUILD = None


class SmallRun(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pipeline-small-")
        self.data = os.path.join(self.dir, "data")
        support.write_records(self.data)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_lost_chunks_are_made_again_byte_for_byte(self):
        cache = os.path.join(self.dir, "cache")
        support.run_pipeline(BUILD, self.data, cache)
        before = support.chunk_outputs(cache, cache)
        lost = ["labels-e12/chunk-00001.bin", "positions/chunk-00004.bin", "position-labels/labelled-00002.bin"]
        for name in lost:
            os.remove(os.path.join(cache, name))
        support.run_pipeline(BUILD, self.data, cache)
        self.assertEqual(support.chunk_outputs(cache, cache), before)

    def test_a_step_without_its_input_says_what_to_run(self):
        cache = os.path.join(self.dir, "empty")
        done = subprocess.run([sys.executable, support.SCRIPT, "--build", BUILD, "--no-build", "--cache", cache,
                               "--steps", "label"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertIn("games.txt is missing: run the records step first", done.stderr)
        self.assertNotIn("Traceback", done.stderr)


if __name__ == "__main__":
    BUILD = sys.argv.pop(1)
    unittest.main()
