"""How a step's jobs run: here, a few processes at a time, or on a Slurm cluster as job
arrays. Either way a job is done only when it exited with status 0 and every file it is to
write exists; a failed job is run again up to `attempts` times in all, then the step stops
with an error naming it (and its log on a cluster), so that no measurement is made from
fewer jobs than it asked for."""

import os
import queue
import shlex
import subprocess
import threading
import time
from dataclasses import dataclass, field

from .common import PipelineError, log

ATTEMPTS = 3  # runs of a failing job before the step gives up
# Slurm's default MaxArraySize is 1001: the task indices of one array stay below it.
MAX_ARRAY_TASKS = 1000
FIRST_POLL_SECONDS = 0.25  # the tasks' statuses are looked at often at first (small arrays
MAX_POLL_SECONDS = 5.0  # end in seconds), then less often, not to load the controller
POLL_GROWTH = 1.25


@dataclass
class Job:
    command: list
    outputs: list = field(default_factory=list)  # the files it writes, whole or not at all

    def describe(self):
        return os.path.basename(self.outputs[0]) if self.outputs else " ".join(self.command)


def outputs_exist(job):
    return all(os.path.exists(path) for path in job.outputs)


class LocalExecutor:
    """The jobs as processes of this machine, at most `parallel` at a time."""

    name = "local"

    def __init__(self, parallel, attempts=ATTEMPTS):
        self.parallel, self.attempts = parallel, attempts

    def run(self, title, jobs, on_line=None):
        """Every job run; `on_line(index, line)` sees their standard output as it comes. Returns
        each job's output lines (those of its attempt that succeeded). On an interruption the
        running jobs are stopped and the exception goes on."""
        lines = queue.Queue()
        running = {}
        pending = [(index, 1) for index in range(len(jobs))]
        outputs = [None] * len(jobs)
        failed = []

        def reader(index, proc):
            for line in proc.stdout:
                lines.put((index, line.rstrip("\n")))
            lines.put((index, None))

        try:
            while pending or running:
                while pending and len(running) < self.parallel:
                    index, attempt = pending.pop(0)
                    proc = subprocess.Popen(jobs[index].command, stdout=subprocess.PIPE, text=True)
                    running[index] = (proc, attempt, [])
                    threading.Thread(target=reader, args=(index, proc), daemon=True).start()
                try:  # a timeout keeps the wait open to an interruption
                    index, line = lines.get(timeout=1)
                except queue.Empty:
                    continue
                if line is not None:
                    running[index][2].append(line)
                    if on_line:
                        on_line(index, line)
                    continue
                proc, attempt, got = running.pop(index)
                status = proc.wait()
                proc.stdout.close()
                if status == 0 and outputs_exist(jobs[index]):
                    outputs[index] = got
                elif attempt < self.attempts:
                    log(f"{title}: job {jobs[index].describe()} failed (exit status {status}); "
                        f"running it again ({attempt + 1} of {self.attempts})")
                    pending.append((index, attempt + 1))
                else:
                    failed.append(f"{jobs[index].describe()} (exit status {status}: {shlex.join(jobs[index].command)})")
        except BaseException:
            for proc, _, _ in running.values():
                proc.terminate()
            for proc, _, _ in running.values():
                proc.wait()
            raise
        if failed:
            raise PipelineError(f"{title}: {len(failed)} of {len(jobs)} jobs failed {self.attempts} times: "
                                + "; ".join(failed) + "; run again to resume once it is mended")
        return outputs


def array_ranges(indices):
    """Slurm's --array list of sorted indices: "0-3,7,9-10"."""
    parts, start = [], None
    for k, index in enumerate(indices):
        if start is None:
            start = index
        if k + 1 == len(indices) or indices[k + 1] != index + 1:
            parts.append(str(start) if start == index else f"{start}-{index}")
            start = None
    return ",".join(parts)


TASK_SCRIPT = """#!/bin/sh
# Written by tools/train/run-pipeline (Slurm executor): array task N runs line N+1 of the
# commands file ($1), its output in the attempt's folder ($2), and leaves its exit status there
# (task-N.exit, written whole) for the pipeline to read.
line=$(sed -n "$((SLURM_ARRAY_TASK_ID + 1))p" "$1")
sh -c "$line"
status=$?
echo "$status" > "$2/task-$SLURM_ARRAY_TASK_ID.exit.tmp"
mv "$2/task-$SLURM_ARRAY_TASK_ID.exit.tmp" "$2/task-$SLURM_ARRAY_TASK_ID.exit"
exit "$status"
"""


class SlurmExecutor:
    """The jobs as tasks of Slurm job arrays (sbatch), waited for by polling squeue. The job
    scripts, commands and logs live in `shared_dir`/slurm, which every node must see, as must
    the tools and the files the jobs read and write."""

    name = "slurm"

    def __init__(self, shared_dir, partition=None, extra_args="", attempts=ATTEMPTS):
        self.root = os.path.join(shared_dir, "slurm")
        self.partition, self.extra = partition, shlex.split(extra_args or "")
        self.attempts = attempts
        self.runs = 0

    def sbatch_options(self):
        return (["--parsable", "--ntasks=1", "--cpus-per-task=1"]
                + ([f"--partition={self.partition}"] if self.partition else []) + self.extra)

    def run(self, title, jobs, on_line=None):
        if not jobs:
            return []
        self.runs += 1
        folder = os.path.join(self.root, f"{time.strftime('%Y%m%d-%H%M%S')}-{os.getpid()}-{self.runs}-"
                                         + "".join(c if c.isalnum() else "-" for c in title))
        os.makedirs(folder, exist_ok=True)
        script = os.path.join(folder, "task.sh")
        with open(script, "w") as f:
            f.write(TASK_SCRIPT)
        batches = [list(range(first, min(len(jobs), first + MAX_ARRAY_TASKS)))
                   for first in range(0, len(jobs), MAX_ARRAY_TASKS)]
        commands = []
        for b, batch in enumerate(batches):
            path = os.path.join(folder, f"commands-{b:03d}.txt")
            with open(path, "w") as f:
                f.write("".join(shlex.join(jobs[i].command) + "\n" for i in batch))
            commands.append(path)
        outputs = [None] * len(jobs)
        todo = list(range(len(jobs)))
        logs = {}
        for attempt in range(1, self.attempts + 1):
            attempt_dir = os.path.join(folder, f"attempt-{attempt}")
            self.submit_and_wait(title, jobs, batches, commands, script, attempt_dir, todo, outputs, logs,
                                 on_line)
            todo = [i for i in todo if outputs[i] is None]
            if not todo:
                return outputs
            if attempt < self.attempts:
                log(f"{title}: {len(todo)} of {len(jobs)} Slurm tasks failed; submitting them again "
                    f"({attempt + 1} of {self.attempts})")
        named = "; ".join(f"{jobs[i].describe()} (log: {logs[i]})" for i in todo[:10])
        more = f" and {len(todo) - 10} more" if len(todo) > 10 else ""
        raise PipelineError(f"{title}: {len(todo)} of {len(jobs)} Slurm tasks failed {self.attempts} times: "
                            f"{named}{more}; run again to resume once it is mended")

    def submit_and_wait(self, title, jobs, batches, commands, script, attempt_dir, todo, outputs, logs, on_line):
        wanted = set(todo)
        ids, tasks = [], []  # tasks: (job index, batch folder, index in the batch)
        try:
            for b, batch in enumerate(batches):
                local = [k for k, i in enumerate(batch) if i in wanted]
                if not local:
                    continue
                batch_dir = os.path.join(attempt_dir, f"batch-{b:03d}")
                os.makedirs(batch_dir, exist_ok=True)
                cmd = ["sbatch", *self.sbatch_options(), f"--job-name=train-{title.split()[0]}",
                       f"--array={array_ranges(local)}", f"--chdir={batch_dir}",
                       f"--output={batch_dir}/task-%a.out", f"--error={batch_dir}/task-%a.err",
                       script, commands[b], batch_dir]
                done = subprocess.run(cmd, capture_output=True, text=True)
                if done.returncode != 0:
                    raise PipelineError(f"{title}: sbatch refused the array ({done.stderr.strip()}): "
                                        f"{shlex.join(cmd)}")
                ids.append(done.stdout.strip().split(";")[0])
                for k in local:
                    i = batch[k]
                    tasks.append((i, batch_dir, k))
                    logs[i] = os.path.join(batch_dir, f"task-{k}.err")
            log(f"{title}: {len(tasks)} Slurm tasks in {len(ids)} arrays ({', '.join(ids)})")
            seen = set()
            wait = FIRST_POLL_SECONDS

            def collect_finished():
                for i, batch_dir, k in tasks:
                    if i not in seen and os.path.exists(os.path.join(batch_dir, f"task-{k}.exit")):
                        seen.add(i)
                        self.collect(i, jobs[i], batch_dir, k, outputs, on_line)
                return len(seen) == len(tasks)

            # Every task leaves its status when it ends; one killed by Slurm leaves none, and
            # squeue tells when no task is left to end.
            while not collect_finished():
                if not self.queued(ids):
                    collect_finished()
                    return
                time.sleep(wait)
                wait = min(MAX_POLL_SECONDS, wait * POLL_GROWTH)
        except BaseException:
            if ids:
                subprocess.run(["scancel", *ids], capture_output=True)
            raise

    def queued(self, ids):
        """Whether a task of these arrays is still pending or running."""
        done = subprocess.run(["squeue", "--noheader", "--array", f"--jobs={','.join(ids)}", "--format=%i"],
                              capture_output=True, text=True)
        if done.returncode != 0:
            # A job the controller no longer knows has ended; any other refusal is a fault.
            if "Invalid job id" in done.stderr:
                return False
            raise PipelineError(f"squeue failed: {done.stderr.strip()}")
        return bool(done.stdout.strip())

    @staticmethod
    def collect(i, job, batch_dir, k, outputs, on_line):
        with open(os.path.join(batch_dir, f"task-{k}.exit")) as f:
            status = f.read().strip()
        if status != "0" or not outputs_exist(job):
            return
        with open(os.path.join(batch_dir, f"task-{k}.out")) as f:
            got = [line.rstrip("\n") for line in f]
        outputs[i] = got
        if on_line:
            for line in got:
                on_line(i, line)
