"""Shared helpers for the end-to-end tests: the real Duskmeadow.scr under Wine on the X display the
test session started, real input through the X server, screenshots, and registry state.

Environment (set by CTest and scripts/lib/session.sh):
  DUSK_SCR         the .scr under test
  DUSK_BUILD_DIR   the win64 build folder (test programs live in its bin/)
  DUSK_SOURCE_DIR  the source tree (scripts/wine-run)
  DISPLAY          the virtual X display
  WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES
                   as scripts/lib/wine.env sets them unless the caller did (the prefix of this
                   worktree, never ~/.wine)

Everything that waits polls with a deadline; nothing here can hang a test run.
"""

import contextlib
import json
import os
import re
import selectors
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

# Registry types (winnt.h).
REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD = 0, 1, 2, 3, 4

# Window styles (winuser.h).
WS_CHILD = 0x40000000
WS_VISIBLE = 0x10000000
WS_EX_TOPMOST = 0x00000008
WS_EX_TOOLWINDOW = 0x00000080

DEFAULT_TIMEOUT = 15.0


class HarnessError(AssertionError):
    """Something the test relies on did not happen in time or could not be done."""


def wait_until(condition, timeout=DEFAULT_TIMEOUT, interval=0.05, what="condition"):
    """Polls `condition` until it returns something truthy and returns that; raises after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def read_wine_env(source_dir, environ=os.environ):
    """The Wine variables of scripts/lib/wine.env (NAME=${NAME:-default} lines), the caller's values first."""
    path = os.path.join(source_dir, "scripts", "lib", "wine.env")
    line_pattern = re.compile(r"^([A-Z_]+)=\$\{\1:-(.*)\}$")
    values = {}
    with open(path) as lines:
        for number, line in enumerate(lines, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            match = line_pattern.match(line)
            if not match:
                raise HarnessError(f"{path}:{number}: not a NAME=${{NAME:-default}} line: {line!r}")
            name, default = match.groups()
            values[name] = environ.get(name) or default.replace("$DUSK_ROOT", source_dir)
    return values


class Environment:
    """Paths and the Wine/X environment of this test session."""

    def __init__(self):
        here = os.path.dirname(os.path.abspath(__file__))
        self.source_dir = os.environ.get("DUSK_SOURCE_DIR") or os.path.normpath(os.path.join(here, "..", ".."))
        self.build_dir = os.environ.get("DUSK_BUILD_DIR") or os.path.join(self.source_dir, "build", "win64")
        self.scr = os.environ.get("DUSK_SCR") or os.path.join(self.build_dir, "bin", "Duskmeadow.scr")
        self.wine = read_wine_env(self.source_dir)
        self.prefix = self.wine["WINEPREFIX"]
        self.display = os.environ.get("DISPLAY", "")
        self.wine_run = os.path.join(self.source_dir, "scripts", "wine-run")
        self.bin_dir = os.path.join(self.build_dir, "bin")
        # build/win64 -> build/screens
        self.screens_dir = os.path.join(os.path.dirname(os.path.abspath(self.build_dir)), "screens")
        # The standard error of every program this test script starts: build/win64/logs/<script>/.
        script = os.path.splitext(os.path.basename(sys.argv[0] or "python"))[0] or "python"
        self.logs_dir = os.path.join(self.build_dir, "logs", script)
        if not self.display:
            raise HarnessError("no DISPLAY: run the end-to-end tests inside the test session (scripts/test)")
        if not os.path.isfile(self.scr):
            raise HarnessError(f"no saver to test at {self.scr}")

    def program(self, name):
        """A test program built next to the saver (probe, preview host, doubles)."""
        path = os.path.join(self.bin_dir, name)
        if not os.path.isfile(path):
            raise HarnessError(f"missing test program {path}")
        return path

    def wine_env(self, extra=None):
        env = dict(os.environ)
        env.update(self.wine)
        env["DISPLAY"] = self.display
        if extra:
            env.update(extra)
        return env

    def windows_path(self, unix_path):
        """A Unix path as Windows programs under Wine name it (through the Z: drive)."""
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def unix_path(self, windows_path):
        """A C: path of the prefix as a Unix path."""
        drive, rest = windows_path[:2].lower(), windows_path[2:].replace("\\", "/").lstrip("/")
        if drive != "c:":
            raise HarnessError(f"not on drive C: {windows_path}")
        return os.path.join(self.prefix, "dosdevices", "c:", rest)

    def system_dir(self):
        """The prefix's system directory (what GetSystemDirectoryA names) as a Unix path."""
        return self.unix_path("C:\\windows\\system32")


_environment = None


def environment():
    global _environment
    if _environment is None:
        _environment = Environment()
    return _environment


# ---------------------------------------------------------------- processes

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


def _log_retry(command, stderr, attempt):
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
        _log_retry(f"{os.path.basename(program)} {' '.join(args)}", run.stderr, attempt)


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


# ---------------------------------------------------------------- windows

def windows(class_name=None):
    """Top-level windows of the session (optionally of one class), as the probe describes them."""
    return probe("windows", *([class_name] if class_name else []))


def window(hwnd):
    """One window with its direct children; {"exists": False} when it is gone."""
    return probe("window", hwnd)


def wait_for_window(class_name, condition=lambda w: True, timeout=DEFAULT_TIMEOUT, what=None):
    """The first top-level window of that class for which `condition` holds."""
    def found():
        for w in windows(class_name):
            if condition(w):
                return w
        return None
    return wait_until(found, timeout, interval=0.1, what=what or f"a window of class {class_name}")


def cursor():
    return probe("cursor")


def saver_running_flag():
    """SPI_GETSCREENSAVERRUNNING as a fresh process reads it (each probe run reads anew)."""
    return probe("saver-running")["running"]


def process_info(pid):
    return probe("process", pid)


# ---------------------------------------------------------------- input through the X server

def xdotool(*args, timeout=10):
    try:
        done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                              env=environment().wine_env(), timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError(f"xdotool {' '.join(map(str, args))} did not end")
    if done.returncode != 0:
        raise HarnessError(f"xdotool {' '.join(map(str, args))} failed: {done.stderr.strip()}")
    return done.stdout.strip()


def screen_size():
    """(width, height) of the X screen."""
    width, height = xdotool("getdisplaygeometry").split()
    return int(width), int(height)


def mouse_position():
    out = xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"])


def _wait_for_pointer(target):
    # xdotool's own --sync waits forever when the pointer does not move (already there, or at an edge).
    wait_until(lambda: mouse_position() == target, timeout=5, interval=0.01, what=f"the pointer at {target}")


def mouse_move_to(x, y):
    xdotool("mousemove", x, y)
    _wait_for_pointer((x, y))


def mouse_move_relative(dx, dy):
    """Moves the pointer by (dx, dy) as a real mouse would (clamped to the screen)."""
    x, y = mouse_position()
    width, height = screen_size()
    target = (min(max(x + dx, 0), width - 1), min(max(y + dy, 0), height - 1))
    xdotool("mousemove_relative", "--", dx, dy)
    _wait_for_pointer(target)


def click(button):
    """1 left, 2 middle, 3 right, 4/5 the wheel."""
    xdotool("click", button)


def button_down(button):
    xdotool("mousedown", button)


def button_up(button):
    xdotool("mouseup", button)


def key(name):
    xdotool("key", name)


def x_window_of(title_or_class):
    """X window ids whose WM class or name matches (Wine names its X windows after the Win32 ones)."""
    try:
        out = xdotool("search", "--onlyvisible", "--class", title_or_class)
    except HarnessError:
        return []
    return [int(line) for line in out.split()]


# ---------------------------------------------------------------- screenshots

class Screenshot:
    """The whole X screen as RGB pixels."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def region_stats(self, left, top, right, bottom, step=4):
        """(mean brightness 0-255, fraction of pixels brighter than near-black) over a sampled area."""
        total = bright = count = 0
        for y in range(max(0, top), min(self.height, bottom), step):
            row = y * self.width * 3
            for x in range(max(0, left), min(self.width, right), step):
                i = row + x * 3
                value = self.rgb[i] + self.rgb[i + 1] + self.rgb[i + 2]
                total += value
                bright += value > 3 * 24
                count += 1
        if not count:
            return 0.0, 0.0
        return total / (3 * count), bright / count

    def difference(self, other, step=4, region=None):
        """Fraction of sampled pixels that differ noticeably between two shots of the same size,
        over the whole screen or a (left, top, right, bottom) region."""
        left, top, right, bottom = region or (0, 0, self.width, self.height)
        changed = count = 0
        for y in range(max(0, top), min(self.height, bottom), step):
            row = y * self.width * 3
            for x in range(max(0, left), min(self.width, right), step):
                i = row + x * 3
                delta = sum(abs(self.rgb[i + c] - other.rgb[i + c]) for c in range(3))
                changed += delta > 24
                count += 1
        return changed / count if count else 0.0

    def save(self, name):
        """Writes the shot as PNG into the screens folder; returns the path."""
        folder = environment().screens_dir
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name if name.endswith(".png") else name + ".png")
        header = f"P6\n{self.width} {self.height}\n255\n".encode()
        try:
            subprocess.run(["convert", "ppm:-", path], input=header + bytes(self.rgb), check=True,
                           capture_output=True, timeout=30)
        except (subprocess.SubprocessError, OSError) as error:
            raise HarnessError(f"cannot save screenshot {path}: {error}")
        return path


def screenshot():
    try:
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                              env=environment().wine_env(), timeout=30, check=True).stdout
    except (subprocess.SubprocessError, OSError) as error:
        raise HarnessError(f"cannot take a screenshot: {error}")
    # P6 header: magic, width, height, maximum, each separated by whitespace, then the pixels.
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    position += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise HarnessError("unexpected screenshot format")
    width, height = int(fields[1]), int(fields[2])
    return Screenshot(width, height, data[position:position + width * height * 3])


# ---------------------------------------------------------------- registry

class RegValue:
    """A registry value exactly as stored: its type and its bytes."""

    def __init__(self, type_, data=b""):
        self.type, self.data = type_, bytes(data)

    @staticmethod
    def string(text, type_=REG_SZ):
        return RegValue(type_, text.encode("latin-1") + b"\0")

    @staticmethod
    def dword(number):
        return RegValue(REG_DWORD, (number & 0xFFFFFFFF).to_bytes(4, "little"))

    def text(self):
        return self.data.split(b"\0", 1)[0].decode("latin-1")

    def __eq__(self, other):
        return isinstance(other, RegValue) and (self.type, self.data) == (other.type, other.data)

    def __repr__(self):
        return f"RegValue(type={self.type}, data={self.data!r})"


def reg_get(key, name):
    """The value under HKEY_CURRENT_USER\\key ("" or "@" names the default value); None when absent."""
    answer = probe("reg-get", key, name or "@")
    if not answer["exists"]:
        return None
    return RegValue(answer["type"], bytes.fromhex(answer["hex"]))


def reg_key_exists(key):
    return probe("reg-get", key, "@")["keyExists"]


def reg_set(key, name, value):
    probe("reg-set", key, name or "@", value.type, value.data.hex())


def reg_delete(key, name):
    probe("reg-delete", key, name or "@")


def reg_delete_key(key):
    probe("reg-delete-key", key)


@contextlib.contextmanager
def registry_restored(*entries):
    """Puts each (key, value name) back as it was afterwards, removing keys the test created."""
    saved = []
    for key, name in entries:
        parts = key.split("\\")
        missing_root = None
        for depth in range(len(parts), 0, -1):
            candidate = "\\".join(parts[:depth])
            if reg_key_exists(candidate):
                break
            missing_root = candidate
        saved.append((key, name, reg_get(key, name), missing_root))
    try:
        yield
    finally:
        for key, name, value, missing_root in reversed(saved):
            if missing_root:
                reg_delete_key(missing_root)
            elif value is None:
                reg_delete(key, name)
            else:
                reg_set(key, name, value)


# ---------------------------------------------------------------- files of the prefix

def temp_dir():
    """The Windows user's temporary folder as a Unix path."""
    return environment().unix_path(probe("temp-path")["path"])


@contextlib.contextmanager
def file_installed(source, target):
    """Copies `source` to `target` for the duration (any file there is put back afterwards)."""
    backup = None
    if os.path.exists(target):
        backup = target + ".e2e-backup"
        os.replace(target, backup)
    try:
        shutil.copyfile(source, target)
        yield target
    finally:
        with contextlib.suppress(FileNotFoundError):
            os.remove(target)
        if backup:
            os.replace(backup, target)


@contextlib.contextmanager
def scratch_dir():
    """A temporary Unix folder, reachable by Windows programs through environment().windows_path."""
    path = tempfile.mkdtemp(prefix="dusk-e2e-")
    try:
        yield path
    finally:
        shutil.rmtree(path, ignore_errors=True)


# ---------------------------------------------------------------- tests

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
                _log_retry(f"{os.path.basename(program)} {' '.join(map(str, args))}", process.stderr_text(), attempt)
                process.kill()

    def start_saver(self, *args, scr=None, env=None):
        return self.start(scr or self.env.scr, args, env=env)


def main():
    unittest.main(verbosity=2, argv=[sys.argv[0]] + sys.argv[1:])
