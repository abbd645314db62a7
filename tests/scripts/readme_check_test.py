"""scripts/readme-check on small files of its own: what passes, what fails, what --update writes."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "readme-check")
FENCE = "```"


def block(*lines, needs=None, indent=""):
    marker = "<!-- readme-check -->" if not needs else f"<!-- readme-check: needs {needs} -->"
    body = [marker, FENCE + "console", *lines, FENCE]
    return "\n".join(indent + line if line else line for line in body)


class ReadmeCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.readme = os.path.join(self.dir.name, "README.md")
        self.build = os.path.join(self.dir.name, "build-here")
        os.mkdir(self.build)

    def tearDown(self):
        self.dir.cleanup()

    def check(self, text, *options, env=None):
        with open(self.readme, "w") as f:
            f.write(text)
        environment = {k: v for k, v in os.environ.items() if k != "NEEDED_HERE"}
        environment.update(env or {})
        done = subprocess.run([sys.executable, SCRIPT, "--build", self.build, "--readme", self.readme,
                               *options], capture_output=True, text=True, env=environment)
        with open(self.readme) as f:
            return done.returncode, done.stdout + done.stderr, f.read()

    def test_outputs_as_shown_pass_and_measured_values_are_compared_by_key(self):
        cases = [
            ("one line", block("$ echo hello", "hello")),
            ("several commands, one shell", block("$ x=4", "$ echo $x; echo two", "4", "two")),
            ("no output", block("$ true")),
            ("measured keys", block("$ echo 'nodes=5 seconds=9.5 nps=12 path=portable'",
                                    "nodes=5 seconds=0.1 nps=1 path=avx512")),
            ("comments", block("# a comment", "$ echo a", "a")),
            ("the build directory", block("$ echo build/tool", "BUILD/tool")),
            ("in a list item", "- item\n\n" + block("$ echo a", "a", indent="  ")),
            ("elided and succeeding", block("$ echo varies $RANDOM", "...")),
        ]
        for name, text in cases:
            with self.subTest(name):
                text = text.replace("BUILD", self.build)
                status, said, after = self.check(text)
                self.assertEqual(status, 0, said)
                self.assertEqual(after, text)

    def test_a_changed_output_fails_and_names_its_command(self):
        cases = [
            ("a value", block("$ echo nodes=6", "nodes=5")),
            ("a line more", block("$ echo a; echo b", "a")),
            ("a line less", block("$ echo a", "a", "b")),
            ("a measured key renamed", block("$ echo time=1", "seconds=1")),
            ("a failing elided command", block("$ false", "...")),
            ("an error on standard error only", block("$ echo oops >&2", "oops")),
        ]
        for name, text in cases:
            with self.subTest(name):
                status, said, after = self.check(text)
                self.assertEqual(status, 1, said)
                self.assertIn(":2: $ ", said)
                self.assertEqual(after, text)

    def test_a_block_needing_a_variable_runs_only_when_it_is_set(self):
        text = block("$ echo $NEEDED_HERE", "wrong", needs="NEEDED_HERE")
        status, said, _ = self.check(text)
        self.assertEqual(status, 0, said)
        self.assertIn("skipped, NEEDED_HERE is not set", said)
        status, said, _ = self.check(text, env={"NEEDED_HERE": "set"})
        self.assertEqual(status, 1, said)

    def test_update_writes_todays_outputs_and_keeps_the_rest(self):
        before = "# Title\n\ntext\n\n" + "\n\n".join([
            block("# why", "$ echo new; echo lines", "old"),
            block("$ echo varies", "..."),
            "- item\n\n" + block("$ echo b", "a", indent="  "),
        ]) + "\n"
        status, said, after = self.check(before, "--update")
        self.assertEqual(status, 0, said)
        expected = "# Title\n\ntext\n\n" + "\n\n".join([
            block("# why", "$ echo new; echo lines", "new", "lines"),
            block("$ echo varies", "..."),
            "- item\n\n" + block("$ echo b", "b", indent="  "),
        ]) + "\n"
        self.assertEqual(after, expected)
        self.assertEqual(self.check(after)[0], 0)

    def test_print_shows_todays_outputs_and_changes_nothing(self):
        text = block("$ echo new", "old")
        status, said, after = self.check(text, "--print")
        self.assertEqual(status, 0, said)
        self.assertIn("$ echo new\nnew\n", said)
        self.assertEqual(after, text)

    def test_a_malformed_block_is_refused_with_its_line(self):
        cases = [
            ("no fence after the marker", "<!-- readme-check -->\ntext\n"),
            ("never closed", "<!-- readme-check -->\n" + FENCE + "\n$ echo a\n"),
            ("no command", "<!-- readme-check -->\n" + FENCE + "\n" + FENCE + "\n"),
            ("output first", "<!-- readme-check -->\n" + FENCE + "\nout\n$ echo a\n" + FENCE + "\n"),
        ]
        for name, text in cases:
            with self.subTest(name):
                status, said, _ = self.check(text)
                self.assertNotEqual(status, 0)
                self.assertRegex(said, r"README\.md:\d+: ")


if __name__ == "__main__":
    unittest.main()
