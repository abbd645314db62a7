"""The pipeline's Slurm executor on a one-node Slurm cluster that the test starts for itself
(its own munge key and socket, its own configuration, state and logs in a temporary folder,
free ports) and stops at the end: the small end-to-end run through it makes the same bytes as
a local run, a run that lost chunks makes those again, and a failing task is submitted
again, then named with its log.

    pipeline_slurm_test.py BUILD_DIR     (exits 77, skipped, where Slurm is not installed)
"""

import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import pipeline_test_support as support

from pipeline.common import PipelineError
from pipeline.executors import Job, SlurmExecutor

SKIPPED = 77
DAEMONS = {"munged": "munge", "slurmctld": "slurm-wlm", "slurmd": "slurm-wlm", "sbatch": "slurm-wlm"}
NODE = "testnode"
NODE_CPUS = 4
START_SECONDS = 60  # the cluster's node must be idle by then
STOP_SECONDS = 15
MUNGE_KEY_BYTES = 1024
PR_SET_PDEATHSIG = 1  # prctl's option (linux/prctl.h)
BUILD = None


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def die_with_the_test():
    """In a daemon's process before it starts: it is stopped when the test's process ends, even
    when that is killed."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def daemon(name):
    return shutil.which(name) or shutil.which(name, path="/usr/sbin:/usr/bin")


class Cluster:
    """munged, slurmctld and slurmd of our own, as child processes, until stop()."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        for sub in ("state", "spool", "log", "munge"):
            os.makedirs(os.path.join(folder, sub), mode=0o700)
        self.socket = os.path.join(folder, "munge", "munge.socket")
        self.conf = os.path.join(folder, "slurm.conf")
        self.environment = dict(os.environ, SLURM_CONF=self.conf)

    def start(self):
        key = os.path.join(self.folder, "munge", "munge.key")
        with open(key, "wb") as f:
            f.write(os.urandom(MUNGE_KEY_BYTES))
        os.chmod(key, 0o400)
        m = os.path.join(self.folder, "munge")
        self.spawn([daemon("munged"), "--foreground", "--force", f"--socket={self.socket}", f"--key-file={key}",
                    f"--pid-file={m}/munged.pid", f"--log-file={m}/munged.log", f"--seed-file={m}/munged.seed"],
                   "munged")
        self.wait_for(lambda: os.path.exists(self.socket), "munged's socket", "munge/munged.log")
        self.write_conf()
        self.spawn([daemon("slurmctld"), "-D", "-f", self.conf], "slurmctld")
        self.spawn([daemon("slurmd"), "-D", "-f", self.conf, "-N", NODE], "slurmd")
        self.wait_for(self.node_idle, "the node idle", "log/slurmctld.log")

    def write_conf(self):
        d = self.folder
        host = socket.gethostname().split(".")[0]
        with open(self.conf, "w") as f:
            f.write(f"""# Written by tests/tools/train/pipeline_slurm_test.py: a one-node cluster of its own.
ClusterName=pipelinetest
SlurmctldHost={host}(127.0.0.1)
SlurmctldPort={free_port()}
SlurmdPort={free_port()}
AuthType=auth/munge
AuthInfo=socket={self.socket}
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation={d}/state
SlurmdSpoolDir={d}/spool
SlurmctldPidFile={d}/slurmctld.pid
SlurmdPidFile={d}/slurmd.pid
SlurmctldLogFile={d}/log/slurmctld.log
SlurmdLogFile={d}/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
MailProg=/bin/true
NodeName={NODE} NodeHostname={host} NodeAddr=127.0.0.1 CPUs={NODE_CPUS} State=UNKNOWN
PartitionName=test Nodes={NODE} Default=YES MaxTime=INFINITE State=UP
""")

    def spawn(self, cmd, name):
        with open(os.path.join(self.folder, "log", f"{name}.out"), "w") as log:
            self.processes.append(subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=self.environment,
                                                   stdin=subprocess.DEVNULL, preexec_fn=die_with_the_test))

    def jobs_left(self):
        done = subprocess.run(["squeue", "--noheader", "--format=%i"], capture_output=True, text=True,
                              env=self.environment)
        return done.returncode == 0 and bool(done.stdout.strip())

    def node_idle(self):
        done = subprocess.run(["sinfo", "--noheader", "--format=%T"], capture_output=True, text=True,
                              env=self.environment)
        return done.returncode == 0 and done.stdout.strip() == "idle"

    def wait_for(self, ready, what, log_name):
        deadline = time.monotonic() + START_SECONDS
        while not ready():
            dead = [p.args[0] for p in self.processes if p.poll() is not None]
            if dead or time.monotonic() > deadline:
                path = os.path.join(self.folder, log_name)
                text = open(path).read()[-3000:] if os.path.exists(path) else ""
                raise RuntimeError(f"no {what} ({'stopped: ' + ', '.join(dead) if dead else 'timed out'}); "
                                   f"{log_name}:\n{text}")
            time.sleep(0.2)

    def stop(self):
        # The jobs first, while slurmd is there to end their steps.
        subprocess.run(["scancel", "--full", "--partition=test"], capture_output=True, env=self.environment)
        deadline = time.monotonic() + STOP_SECONDS
        while time.monotonic() < deadline and self.jobs_left():
            time.sleep(0.2)
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
        for p in reversed(self.processes):
            try:
                p.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


class SlurmExecutorOnACluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="pipeline-slurm-")
        cls.cluster = Cluster(os.path.join(cls.folder, "cluster"))
        try:
            cls.cluster.start()
        except BaseException:
            cls.cluster.stop()
            shutil.rmtree(cls.folder, ignore_errors=True)
            raise
        cls.saved_env = dict(os.environ)
        os.environ["SLURM_CONF"] = cls.cluster.conf

    @classmethod
    def tearDownClass(cls):
        os.environ.clear()
        os.environ.update(cls.saved_env)
        cls.cluster.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_the_small_run_makes_the_same_bytes_as_a_local_run(self):
        data = os.path.join(self.folder, "data")
        support.write_records(data)
        local = os.path.join(self.folder, "local")
        support.run_pipeline(BUILD, data, local)
        cache, shared = os.path.join(self.folder, "cache"), os.path.join(self.folder, "shared")
        out = support.run_pipeline(BUILD, data, cache, "--executor", "slurm", "--shared-dir", shared,
                                   "--slurm-partition", "test", environment=self.cluster.environment)
        self.assertIn("Slurm tasks", out)
        expected = support.chunk_outputs(local, local)
        got = support.chunk_outputs(cache, shared)
        self.assertEqual(sorted(got), sorted(expected))
        for name in expected:
            self.assertEqual(got[name], expected[name], name)
        # A run that lost chunks submits those alone and makes them again, byte for byte.
        lost = ["labels-e12/chunk-00001.bin", "position-labels/labelled-00004.bin"]
        for name in lost:
            os.remove(os.path.join(shared, name))
        out = support.run_pipeline(BUILD, data, cache, "--executor", "slurm", "--shared-dir", shared,
                                   "--slurm-partition", "test", environment=self.cluster.environment)
        self.assertIn("label: 1 Slurm tasks", out)
        self.assertIn("position labels position-labels: 1 Slurm tasks", out)
        self.assertNotRegex(out, r"(?m)^positions: \d+ Slurm tasks")
        self.assertEqual(support.chunk_outputs(cache, shared), expected)

    def test_a_failing_task_is_submitted_again_then_named_with_its_log(self):
        d = os.path.join(self.folder, "failing")
        os.makedirs(d)
        # Fails on its first run only (it leaves a mark), then writes its output.
        once = Job(["sh", "-c", f"if [ -e {d}/mark ]; then echo done > {d}/once.txt; echo line; "
                                f"else touch {d}/mark; echo lost; exit 3; fi"], [f"{d}/once.txt"])
        fine = Job(["sh", "-c", f"echo fine > {d}/fine.txt; echo kept"], [f"{d}/fine.txt"])
        executor = SlurmExecutor(os.path.join(d, "shared"), partition="test", attempts=2)
        self.assertEqual(executor.run("retry", [once, fine]), [["line"], ["kept"]])
        never = Job(["sh", "-c", "echo broken >&2; exit 5"], [f"{d}/never.txt"])
        silent = Job(["true"], [f"{d}/silent.txt"])  # exits 0 but writes nothing
        with self.assertRaises(PipelineError) as caught:
            executor.run("broken", [fine, never, silent])
        message = str(caught.exception)
        self.assertIn("2 of 3 Slurm tasks failed 2 times", message)
        self.assertIn("never.txt (log: ", message)
        self.assertIn("silent.txt (log: ", message)
        log = message.split("never.txt (log: ")[1].split(")")[0]
        with open(log) as f:
            self.assertEqual(f.read().strip(), "broken")

    def test_an_interrupted_run_cancels_its_tasks(self):
        d = os.path.join(self.folder, "interrupted")
        os.makedirs(d)
        child = subprocess.Popen([sys.executable, "-c", f"""
import signal, sys
sys.path.insert(0, {support.TESTS!r})
import pipeline_test_support
from pipeline.executors import Job, SlurmExecutor
signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
try:
    SlurmExecutor({d!r}, partition="test").run("long", [Job(["sleep", "600"])] * 2)
except KeyboardInterrupt:
    sys.exit(3)
"""], env=self.cluster.environment)
        deadline = time.monotonic() + START_SECONDS
        while self.running_tasks() < 2:
            self.assertLess(time.monotonic(), deadline, "the tasks never ran")
            time.sleep(0.2)
        child.send_signal(signal.SIGTERM)
        self.assertEqual(child.wait(timeout=STOP_SECONDS), 3)
        deadline = time.monotonic() + STOP_SECONDS
        while self.running_tasks():
            self.assertLess(time.monotonic(), deadline, "the tasks outlived the run")
            time.sleep(0.2)

    def running_tasks(self):
        done = subprocess.run(["squeue", "--noheader", "--array", "--states=RUNNING", "--format=%i"],
                              capture_output=True, text=True, env=self.cluster.environment, check=True)
        return len(done.stdout.split())


if __name__ == "__main__":
    missing = sorted({package for name, package in DAEMONS.items() if not daemon(name)})
    if missing:
        print(f"skipped: Slurm is not installed (Debian packages {', '.join(missing)}; scripts/setup "
              "installs them)")
        sys.exit(SKIPPED)
    if os.geteuid() != 0:
        print("skipped: the test's cluster runs its daemons and jobs as root (SlurmUser=root)")
        sys.exit(SKIPPED)
    BUILD = sys.argv.pop(1)
    unittest.main()
