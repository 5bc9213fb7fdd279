"""When a Wine program put pixels on its windows, read from Wine's relay trace of the two calls the
page view paints with (BitBlt from its back buffer in WM_PAINT, SetDIBitsToDevice for the parts of
a large frame passed on as drawn), and the CPU its processes took meanwhile, sampled from /proc.
For the measure scripts: under Wine a child window of another process (the preview) never reaches
the screen, so its frames cannot be seen, only counted.

Times are seconds of CLOCK_MONOTONIC_RAW: Wine's +timestamp prints NtGetTickCount, which Wine 8 on
Linux counts from that clock in whole milliseconds."""

import contextlib
import os
import re
import threading
import time

from . import presence, registry

DEBUG_KEY = r"Software\Wine\Debug"
PAINT_CALLS = ("gdi32.BitBlt", "gdi32.SetDIBitsToDevice")
# The program's WINEDEBUG: relay only for the calls of RelayInclude, each line with its time.
TRACE_WINEDEBUG = "+timestamp,+relay"
# Two calls closer than this are parts of one frame (frames come at least 8 ms apart at 120 Hz).
FRAME_GAP = 0.004

_CALL = re.compile(r"^(\d+)\.(\d{3}):(?:[0-9a-f]+:)+Call (gdi32\.BitBlt|gdi32\.SetDIBitsToDevice)\(")


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


@contextlib.contextmanager
def paint_calls_traced():
    """Relay traces only the paint calls in the prefix while inside (the setting put back after)."""
    with registry.registry_restored((DEBUG_KEY, "RelayInclude")):
        registry.reg_set(DEBUG_KEY, "RelayInclude", registry.RegValue.string(";".join(PAINT_CALLS)))
        yield


def frame_times(log_path):
    """The times the traced program began a frame on screen: its paint calls, parts of one frame
    taken together."""
    calls = []
    with open(log_path, "rb") as log:
        for raw in log:
            match = _CALL.match(raw.decode("ascii", "replace"))
            if match:
                calls.append(int(match.group(1)) + int(match.group(2)) / 1000)
    frames = []
    for t in calls:
        if not frames or t - frames[-1][-1] > FRAME_GAP:
            frames.append([t])
        else:
            frames[-1].append(t)
    return [group[0] for group in frames]


def bursts(frames, gap=0.5):
    """Runs of frames less than `gap` apart (a transition, or a page shown at once): lists of times."""
    runs = []
    for t in frames:
        if runs and t - runs[-1][-1] < gap:
            runs[-1].append(t)
        else:
            runs.append([t])
    return runs


def _thread_times(pids):
    """{(pid, thread id): nanoseconds on a processor} of every live thread of the processes
    (/proc's schedstat: exact, where utime and stime count in ticks of 10 ms)."""
    times = {}
    for pid in pids:
        try:
            threads = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for tid in threads:
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as stat:
                    times[(pid, tid)] = int(stat.read().split()[0])
            except (OSError, ValueError, IndexError):
                continue
    return times


class CpuRecorder:
    """Samples the CPU time of a started program's threads every `interval` seconds on a thread of
    its own, so that the share of a core over any stretch can be worked out afterwards."""

    def __init__(self, process, interval=0.02):
        self._process, self._interval = process, interval
        self.samples = []  # (time, {thread: nanoseconds}, ticks-based CPU seconds of the processes)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        pids = []
        while not self._stop.is_set():
            # The loader execs the program and Wine may start helpers: the tree is looked at anew.
            if len(self.samples) % 20 == 0:
                pids = presence.process_tree(self._process.popen.pid)
            self.samples.append((now(), _thread_times(pids), presence.cpu_seconds(pids)))
            self._stop.wait(self._interval)

    def stop(self):
        self._stop.set()
        self._thread.join()

    def _inside(self, begin, end):
        inside = [sample for sample in self.samples if begin <= sample[0] <= end]
        return inside if len(inside) >= 2 and inside[-1][0] - inside[0][0] >= 0.2 else None

    def threads_changed(self, begin, end):
        """Whether a thread began or ended between `begin` and `end`."""
        inside = self._inside(begin, end) or []
        seen = set().union(*(threads.keys() for _, threads, _ in inside))
        return any(threads.keys() != seen for _, threads, _ in inside)

    def share(self, begin, end):
        """The share of one core the processes took from `begin` to `end` (between the samples
        nearest inside it); None when that is too short to tell. Counted per thread, to the
        nanosecond, where the threads stayed the same; else in the processes' user and system time
        (ticks of 10 ms), as a thread that ended took its time out of /proc's threads with it."""
        inside = self._inside(begin, end)
        if not inside:
            return None
        (t0, threads0, ticks0), (t1, threads1, ticks1) = inside[0], inside[-1]
        if self.threads_changed(begin, end):
            return (ticks1 - ticks0) / (t1 - t0)
        return sum(threads1[thread] - threads0[thread] for thread in threads1) / 1e9 / (t1 - t0)

    def share_in_ticks(self, begin, end):
        """As share, always from the processes' user and system time: every thread in, ended or
        not, but in ticks of 10 ms (over a 4 s stretch, to half a percent)."""
        inside = self._inside(begin, end)
        if not inside:
            return None
        return (inside[-1][2] - inside[0][2]) / (inside[-1][0] - inside[0][0])
