"""Windows programs under Wine: started for a test and killed at its end, or run to their end; the
test programs beside the saver (the probe above all), with a bounded retry of a start Wine failed.
Each program's standard error goes to a log under build/win64/logs/<script>/."""

import contextlib
import json
import os
import selectors
import shutil
import subprocess
import sys
import time

from .wine_session import DEFAULT_TIMEOUT, HarnessError, environment

_log_count = 0


def _new_log(program, args):
    """A fresh file for one program's standard error (a file, not a pipe: Wine's helper processes
    inherit the handle and would hold a pipe open after the program ended)."""
    global _log_count
    folder = environment().logs_dir
    if _log_count == 0:
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder, exist_ok=True)
    _log_count += 1
    path = os.path.join(folder, f"{_log_count:04d}-{os.path.basename(program)}.log")
    log = open(path, "w+b")
    log.write(f"# {program} {' '.join(map(str, args))}\n".encode())
    log.flush()
    return log


def _log_text(log, limit=4000):
    """What the program wrote to its standard error (the last `limit` characters)."""
    with open(log.name, "rb") as read:
        text = read.read().decode("utf-8", "replace")
    body = text.split("\n", 1)[1] if "\n" in text else ""
    return body[-limit:].strip()


def _describe_failure(what, log):
    stderr = _log_text(log)
    return f"{what}; its standard error ({log.name}): " + (stderr if stderr else "(empty)")


class WineProcess:
    """A Windows program started under Wine by this test; it is killed when the test ends. Its
    standard error goes to a log file under the build folder."""

    def __init__(self, program, args=(), env=None, stdin=False, capture_stdout=False):
        self.program = program
        self.args = list(args)
        env_all = environment().wine_env(env)
        self.log = _new_log(program, self.args)
        self.popen = subprocess.Popen(
            [environment().wine_run, program, *self.args],
            stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
            stdout=subprocess.PIPE if capture_stdout else subprocess.DEVNULL,
            stderr=self.log, env=env_all, text=True)

    def running(self):
        return self.popen.poll() is None

    def stderr_text(self):
        return _log_text(self.log)

    def output_tail(self):
        """The exit code (when ended) and the standard error, for a failure message."""
        code = self.popen.poll()
        state = "still running" if code is None else f"exit code {code}"
        return _describe_failure(f"{os.path.basename(self.program)}: {state}", self.log)

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """The exit code; raises when the program has not ended in time."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(_describe_failure(
                f"{os.path.basename(self.program)} did not end within {timeout:.1f} s", self.log))

    def readline(self, timeout=DEFAULT_TIMEOUT):
        """One line of the program's output (started with capture_stdout)."""
        selector = selectors.DefaultSelector()
        selector.register(self.popen.stdout, selectors.EVENT_READ)
        try:
            if not selector.select(timeout):
                raise HarnessError(_describe_failure(
                    f"no output from {os.path.basename(self.program)} within {timeout:.1f} s", self.log))
        finally:
            selector.close()
        line = self.popen.stdout.readline()
        if not line:
            raise HarnessError(_describe_failure(f"{os.path.basename(self.program)} ended without output", self.log))
        return line.rstrip("\r\n")

    def send(self, line):
        self.popen.stdin.write(line + "\n")
        self.popen.stdin.flush()

    def kill(self):
        if self.running():
            self.popen.kill()
            try:
                self.popen.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        for stream in (self.popen.stdin, self.popen.stdout, self.log):
            if stream:
                with contextlib.suppress(Exception):
                    stream.close()


class WineRun:
    """A program run to its end: exit code, standard output, and its standard error's log."""

    def __init__(self, program, args, code, stdout, log):
        self.program, self.args, self.code, self.stdout, self.log = program, list(args), code, stdout, log

    @property
    def stderr(self):
        return _log_text(self.log)

    def describe(self, what):
        """A failure message: `what`, the exit code, the output and the standard error."""
        return _describe_failure(f"{what} (exit {self.code}, output {self.stdout!r})", self.log)


def run_wine_program(program, args=(), env=None, timeout=DEFAULT_TIMEOUT):
    """Runs a Windows program to its end; returns a WineRun."""
    log = _new_log(program, args)
    try:
        with log:
            done = subprocess.run([environment().wine_run, program, *args], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=log, text=True,
                                  env=environment().wine_env(env), timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError(_describe_failure(
            f"{os.path.basename(program)} {' '.join(args)} did not end within {timeout:.1f} s", log))
    return WineRun(program, args, done.returncode, done.stdout, log)


def run_wine(program, args=(), env=None, timeout=DEFAULT_TIMEOUT):
    """Runs a Windows program to its end; returns (exit code, stdout)."""
    run = run_wine_program(program, args, env, timeout)
    return run.code, run.stdout


# Under load Wine now and then ends a helper's start with exit code 1 before the program has run: no
# answer (the probe always answers, also when it fails). Such a start is tried again a bounded number
# of times, each retry logged with what Wine said (its error messages are on for the helpers); the
# saver under test is never retried.
HELPER_START_ATTEMPTS = 3
HELPER_WINEDEBUG = "-all,err+all"


def _never_ran(run):
    return run.code == 1 and not run.stdout.strip()


def log_retry(command, stderr, attempt):
    line = (f"{time.strftime('%H:%M:%S')} {command}: attempt {attempt} of {HELPER_START_ATTEMPTS} ended with "
            f"exit code 1 before the program ran; its standard error: {stderr or '(empty)'}; retrying")
    with open(os.path.join(environment().logs_dir, "helper-retries.log"), "a") as log:
        log.write(line + "\n")
    print(line, file=sys.stderr)


def run_helper(program, args, timeout=DEFAULT_TIMEOUT):
    """Runs one of the test programs (never the saver under test) to its end, retrying a start that
    Wine failed before the program ran."""
    for attempt in range(1, HELPER_START_ATTEMPTS + 1):
        run = run_wine_program(program, args, env={"WINEDEBUG": HELPER_WINEDEBUG}, timeout=timeout)
        if not _never_ran(run) or attempt == HELPER_START_ATTEMPTS:
            return run
        log_retry(f"{os.path.basename(program)} {' '.join(args)}", run.stderr, attempt)


def probe(*args, timeout=DEFAULT_TIMEOUT):
    """One answer of the probe program (tests/e2e/probe) as parsed JSON."""
    run = run_helper(environment().program("dusk_probe.exe"), [str(a) for a in args], timeout=timeout)
    command = f"probe {' '.join(map(str, args))}"
    lines = [line for line in run.stdout.splitlines() if line.strip().startswith(("{", "["))]
    if not lines:
        raise HarnessError(run.describe(f"{command}: no answer"))
    answer = json.loads(lines[-1])
    if run.code != 0 or (isinstance(answer, dict) and "error" in answer):
        raise HarnessError(run.describe(f"{command}: {answer}"))
    return answer
