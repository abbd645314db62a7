"""The label-depth measurement's sample: drawn at random, and a grown sample keeps its files."""
import argparse
import importlib.machinery
import importlib.util
import os
import random
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache of the script beside it in the source tree
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "train", "label-depths")
loader = importlib.machinery.SourceFileLoader("label_depths", SCRIPT)
depths = importlib.util.module_from_spec(importlib.util.spec_from_loader("label_depths", loader))
loader.exec_module(depths)

POSITIONS_PER_CHUNK = 30  # three in four above 18 empties: more than a sample file a block


def random_record(rng, discs):
    squares = rng.sample(range(64), discs)
    mover = sum(1 << s for s in squares[: discs // 2])
    opponent = sum(1 << s for s in squares[discs // 2:])
    return (mover, opponent, rng.randint(-64, 64), 3, 0, 0)


def write_chunks(work, first, count):
    rng = random.Random(first)
    os.makedirs(os.path.join(work, "positions"), exist_ok=True)
    for k in range(first, first + count):
        # Most above 18 empties (at most 45 discs), a few below, which the sample leaves out.
        records = [random_record(rng, rng.choice([10, 30, 45, 50])) for _ in range(POSITIONS_PER_CHUNK)]
        depths.write_positions(os.path.join(work, "positions", f"distinct-{k:05d}.bin"), records)


def sample(work, chunks, size):
    args = argparse.Namespace(work=work, position_chunks=chunks, sample=size)
    results = {}
    depths.step_sample(args, results)
    return results["sample"]


def sample_files(work):
    d = os.path.join(work, "sample")
    return {n: depths.read_positions(os.path.join(d, n)) for n in sorted(os.listdir(d))}


class Draw(unittest.TestCase):
    def test_a_larger_draw_starts_with_the_smaller_one_and_repeats_nothing(self):
        pool = list(range(1000))
        for small, large in ((1, 2), (300, 700), (999, 1000)):
            with self.subTest(small=small, large=large):
                self.assertEqual(depths.draw(pool, large)[:small], depths.draw(pool, small))
                drawn = depths.draw(pool, large)
                self.assertEqual(len(set(drawn)), large)
                self.assertTrue(set(drawn) <= set(pool))

    def test_the_draw_leaves_the_pool_as_it_was(self):
        pool = list(range(50))
        depths.draw(pool, 30)
        self.assertEqual(pool, list(range(50)))


class Sample(unittest.TestCase):
    def test_only_positions_above_18_empties_are_sampled_unlabelled(self):
        with tempfile.TemporaryDirectory() as work:
            write_chunks(work, 0, depths.BLOCK_CHUNKS)
            summary = sample(work, depths.BLOCK_CHUNKS, depths.SAMPLE_CHUNK)
            records = [r for rs in sample_files(work).values() for r in rs]
            self.assertEqual(summary["sampled"], depths.SAMPLE_CHUNK)
            self.assertEqual(len(records), depths.SAMPLE_CHUNK)
            self.assertTrue(all(depths.empties(r) > depths.SAMPLE_ABOVE for r in records))
            self.assertTrue(all(r[2:] == (0, 0, 0, 0) for r in records))
            self.assertEqual(len({r[:2] for r in records}), len(records))

    def test_a_grown_sample_keeps_the_files_already_labelled(self):
        with tempfile.TemporaryDirectory() as work:
            write_chunks(work, 0, depths.BLOCK_CHUNKS)
            sample(work, depths.BLOCK_CHUNKS, depths.SAMPLE_CHUNK)
            before = sample_files(work)
            write_chunks(work, depths.BLOCK_CHUNKS, depths.BLOCK_CHUNKS)
            sample(work, 2 * depths.BLOCK_CHUNKS, 2 * depths.SAMPLE_CHUNK)
            after = sample_files(work)
            self.assertEqual(len(after), 2)
            for name, records in before.items():
                self.assertEqual(after[name], records)

    def test_a_sample_file_of_other_positions_is_refused_not_overwritten(self):
        with tempfile.TemporaryDirectory() as work:
            write_chunks(work, 0, depths.BLOCK_CHUNKS)
            sample(work, depths.BLOCK_CHUNKS, depths.SAMPLE_CHUNK)
            path = os.path.join(work, "sample", "distinct-00000.bin")
            other = [random_record(random.Random(7), 30)]
            depths.write_positions(path, other)
            with self.assertRaises(SystemExit):
                sample(work, depths.BLOCK_CHUNKS, depths.SAMPLE_CHUNK)
            self.assertEqual(depths.read_positions(path), other)


class Files(unittest.TestCase):
    def test_a_cut_position_file_is_refused(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "distinct-00000.bin")
            depths.write_positions(path, [random_record(random.Random(1), 30) for _ in range(3)])
            with open(path, "rb") as f:
                data = f.read()
            with open(path, "wb") as f:
                f.write(data[:-1])
            with self.assertRaises(SystemExit):
                depths.read_positions(path)


if __name__ == "__main__":
    unittest.main()
