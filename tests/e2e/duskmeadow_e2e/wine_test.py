"""The test case every end-to-end test builds on: what a test started is killed when it ends, and
its standard error shown when it failed."""

import contextlib
import os
import subprocess
import sys
import unittest

from .wine_processes import HELPER_START_ATTEMPTS, HELPER_WINEDEBUG, WineProcess, log_retry
from .wine_session import HarnessError, environment


class WineTestCase(unittest.TestCase):
    """Kills what a test started, whatever the outcome."""

    def setUp(self):
        self.env = environment()
        self._processes = []

    def tearDown(self):
        for process in self._processes:
            process.kill()
            # Shown by CTest only when the test fails.
            stderr = process.stderr_text()
            if stderr:
                print(f"--- standard error of {os.path.basename(process.program)} ({process.log.name}):\n{stderr}",
                      file=sys.stderr)

    def start(self, program, args=(), env=None, **kwargs):
        process = WineProcess(program, args, env=env, **kwargs)
        self._processes.append(process)
        return process

    def start_answering_helper(self, program, args=()):
        """Starts one of the test programs that keeps running and answers a first line (never the
        saver under test); returns it and that line. A start that Wine failed before the program ran
        (exit code 1, no answer) is tried again, as run_helper does."""
        for attempt in range(1, HELPER_START_ATTEMPTS + 1):
            process = self.start(program, args, env={"WINEDEBUG": HELPER_WINEDEBUG}, stdin=True,
                                 capture_stdout=True)
            try:
                return process, process.readline()
            except HarnessError:
                with contextlib.suppress(subprocess.TimeoutExpired):
                    process.popen.wait(timeout=5)
                if process.popen.returncode != 1 or attempt == HELPER_START_ATTEMPTS:
                    raise
                log_retry(f"{os.path.basename(program)} {' '.join(map(str, args))}", process.stderr_text(), attempt)
                process.kill()

    def start_saver(self, *args, scr=None, env=None):
        return self.start(scr or self.env.scr, args, env=env)


def main():
    unittest.main(verbosity=2, argv=[sys.argv[0]] + sys.argv[1:])
