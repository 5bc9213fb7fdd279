"""The test session: the real Duskmeadow.scr under Wine on the X display the session started, its
paths, and waiting for things with a deadline.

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

import os
import re
import sys
import time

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
        self.source_dir = os.environ.get("DUSK_SOURCE_DIR") or os.path.normpath(os.path.join(here, "..", "..", ".."))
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
