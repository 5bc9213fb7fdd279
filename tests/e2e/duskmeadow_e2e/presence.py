"""The helpers of the tests of a saver nobody sees: notifications delivered to the running saver as
Windows delivers them (tests/e2e/presence_sender), and the CPU its processes take, from /proc."""

import json
import os
import time

from .wine_processes import run_helper
from .wine_session import HarnessError, environment

# The codes of WM_WTSSESSION_CHANGE.
CONSOLE_CONNECT, CONSOLE_DISCONNECT, REMOTE_CONNECT, REMOTE_DISCONNECT = 1, 2, 3, 4
SESSION_LOCK, SESSION_UNLOCK = 7, 8
# MONITOR_DISPLAY_STATE.
DISPLAY_OFF, DISPLAY_ON, DISPLAY_DIMMED = 0, 1, 2

SLIDE_INTERVAL = 9.0  # the longest a slide stays: 90 ticks of 100 ms
# Two whole slide intervals and a little more: /proc counts CPU in 10 ms ticks, and a slide written
# unseen costs more than the ticks between; over this long both weigh as they do over hours.
CPU_SECONDS = 2 * SLIDE_INTERVAL + 1.0
TICKS = os.sysconf("SC_CLK_TCK")


def notify(windows_pid, what, value):
    """Tells every window of the saver's process `what` (console-display, session-display,
    power-saving, session) with `value`; returns the number of windows."""
    run = run_helper(environment().program("dusk_presence_sender.exe"), [str(windows_pid), what, str(value)])
    lines = [line for line in run.stdout.splitlines() if line.strip().startswith("{")]
    if run.code != 0 or not lines or "error" in json.loads(lines[-1]):
        raise HarnessError(run.describe(f"presence_sender {what} {value}"))
    return json.loads(lines[-1])["windows"]


def _children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == pid:
                found.append(int(entry))
    return found


def process_tree(pid):
    """The Unix process `pid` (the Wine process of the program the test started) and its descendants."""
    tree, queue = [], [pid]
    while queue:
        current = queue.pop()
        tree.append(current)
        queue.extend(_children(current))
    return tree


def cpu_seconds(pids):
    """User and system time the processes have taken so far (those that are gone count nothing)."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / TICKS


def cpu_share(process, seconds=CPU_SECONDS):
    """The share of one core that the started program's processes take over the next `seconds`."""
    pids = process_tree(process.popen.pid)
    before, started = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pids) - before) / (time.monotonic() - started)
