"""Measures the running saver on several monitors of the Xorg dummy display: for each monitor, the
frames a second it shows while a transition runs and the longest gap between two of them (and how far
into its transition it ended), as the X server sees them painted (the Damage extension on the root window); and, from a second run, the
saver's private bytes, idle and at the peak. A measurement, not a test: run it through bench/monitors/measure_monitors.

Usage: measure_monitors.py [layout] [transition ...] (layout of scripts/lib/monitor-layout, "two"
unless told; transitions by number, 23 the fade; 6 2 12 23 unless told)."""

import ctypes
import glob
import os
import selectors
import statistics
import sys
import threading
import time
from pathlib import Path

# The end-to-end tests' package: the same session, probe, registry and monitors.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from duskmeadow_e2e import registry, wine_processes, wine_session, wine_windows, x_input  # noqa: E402
from duskmeadow_e2e import monitors as m  # noqa: E402
from duskmeadow_e2e.saver import SETTINGS_KEY, SAVER_CLASS  # noqa: E402

RECORD_SECONDS = 20  # covers the first transition and at least one slide change (every 6.1 to 9 s)
DAMAGE_NOTIFY = 0  # XDamageNotify, added to the extension's event base
REPORT_RAW_RECTANGLES = 0
BURST_GAP_MS = 100  # frames closer than this belong to one transition
SAME_FRAME_MS = 2  # paints of one frame (several dirty rectangles) come within this


class DamageRecorder:
    """Every painted rectangle on the X screen with the server's time of it, from a thread of its own."""

    def __init__(self, display):
        self._x11 = ctypes.CDLL("libX11.so.6")
        self._damage = ctypes.CDLL("libXdamage.so.1")
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x11.XPending.argtypes = [ctypes.c_void_p]
        self._x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self._x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self._x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        self._damage.XDamageCreate.restype = ctypes.c_ulong
        self._damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self._display = self._x11.XOpenDisplay(display.encode())
        if not self._display:
            raise wine_session.HarnessError(f"cannot open the X display {display}")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self._damage.XDamageQueryExtension(self._display, ctypes.byref(event_base), ctypes.byref(error_base)):
            raise wine_session.HarnessError("the X server has no Damage extension")
        self._notify = event_base.value + DAMAGE_NOTIFY
        root = self._x11.XDefaultRootWindow(self._display)
        self._damage.XDamageCreate(self._display, root, REPORT_RAW_RECTANGLES)
        self.rects = []  # (server ms, x, y, width, height)
        # Least of (our monotonic ms - server ms) over the events: server time of a moment of ours.
        self.server_behind_ms = float("inf")
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._record, daemon=True)

    def _record(self):
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        selector = selectors.DefaultSelector()
        selector.register(self._x11.XConnectionNumber(self._display), selectors.EVENT_READ)
        while not self._stop.is_set():
            while self._x11.XPending(self._display):
                self._x11.XNextEvent(self._display, event)
                if int.from_bytes(event.raw[0:4], "little") != self._notify:
                    continue
                # XDamageNotifyEvent on x86-64: timestamp at 56, area (short x, y; ushort w, h) at 64.
                timestamp = int.from_bytes(event.raw[56:64], "little")
                x = int.from_bytes(event.raw[64:66], "little", signed=True)
                y = int.from_bytes(event.raw[66:68], "little", signed=True)
                w = int.from_bytes(event.raw[68:70], "little")
                hgt = int.from_bytes(event.raw[70:72], "little")
                self.rects.append((timestamp, x, y, w, hgt))
                self.server_behind_ms = min(self.server_behind_ms, time.monotonic() * 1000 - timestamp)
            selector.select(0.05)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()
        self._x11.XCloseDisplay(self._display)


def frames_of(rects, region):
    """The moments (server ms) at which something inside `region` (X coordinates) was painted."""
    left, top, right, bottom = region
    frames = []
    for timestamp, x, y, w, hgt in rects:
        if x >= right or y >= bottom or x + w <= left or y + hgt <= top:
            continue
        if frames and timestamp - frames[-1] <= SAME_FRAME_MS:
            continue
        frames.append(timestamp)
    return frames


def transitions_of(frames):
    """The runs of frames that are a transition: bursts of over a second without a long pause."""
    bursts, current = [], []
    for t in frames:
        if current and t - current[-1] > BURST_GAP_MS:
            bursts.append(current)
            current = []
        current.append(t)
    if current:
        bursts.append(current)
    return [b for b in bursts if b[-1] - b[0] > 1000]


def registry_saved_at(server_behind_ms):
    """Server ms of the wineserver's latest write of the registry. Every 30 s it writes the registry
    to disk if it changed, and every Wine program's start changes it (display devices, fonts): for
    the 25-30 ms the 1.7 MB system.reg takes, no Wine call of any program is answered, a frame's
    neither. Windows has no such pause, so a gap it falls into is told apart."""
    saved = max(os.path.getmtime(f) for f in glob.glob(os.path.join(wine_session.environment().prefix, "*.reg")))
    return (saved - time.time() + time.monotonic()) * 1000 - server_behind_ms


def run_saver(effect, record):
    """Runs the saver with `effect` and calls record(window) while it shows; ends it with a key."""
    registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(effect))
    env = wine_session.environment()
    before = {w["hwnd"] for w in wine_windows.windows(SAVER_CLASS)}
    process = wine_processes.WineProcess(env.scr, ["/s"])
    try:
        window = wine_session.wait_until(lambda: next((w for w in wine_windows.windows(SAVER_CLASS)
                                            if w["hwnd"] not in before and w["visible"]), None),
                              30, interval=0.1, what="the saver's window")
        return record(window)
    finally:
        x_input.key("Escape")
        try:
            process.wait(15)
        except wine_session.HarnessError:
            process.kill()


def measure(effect, areas, origin):
    """Frames per monitor from one run, memory from another: the probe that reads private bytes
    is a Wine program of its own, and starting it every half second costs the frames of a run on
    the same cores gaps of their own."""
    def record_frames(window):
        with DamageRecorder(wine_session.environment().wine_env()["DISPLAY"]) as recorder:
            time.sleep(RECORD_SECONDS)
        return recorder.rects, registry_saved_at(recorder.server_behind_ms)

    def record_memory(window):
        peak, idle = 0, None
        deadline = time.monotonic() + RECORD_SECONDS
        while time.monotonic() < deadline:
            private = wine_windows.process_info(window["pid"]).get("privateBytes", 0)
            peak = max(peak, private)
            idle = private if idle is None else min(idle, private)
            time.sleep(0.5)
        return idle or 0, peak

    rects, saved = run_saver(effect, record_frames)
    idle, peak = run_saver(effect, record_memory)
    rows = []
    for index, area in enumerate(areas):
        bursts = transitions_of(frames_of(rects, m.x_region(area, origin)))
        # (gap, ms into its transition at which it ended), and apart the one the registry was written in
        gaps, held = [], []
        for burst in bursts:
            for a, b in zip(burst, burst[1:]):
                (held if a <= saved <= b + 50 else gaps).append((b - a, b - burst[0]))
        fps = [(len(b) - 1) * 1000 / (b[-1] - b[0]) for b in bursts]
        longest = max(gaps, default=(0, 0))
        rows.append((index, area, len(bursts), statistics.mean(fps) if fps else 0,
                     statistics.median(g for g, _ in gaps) if gaps else 0, longest,
                     sum(g > 25 for g, _ in gaps), held))
    return rows, idle, peak


def main():
    args = sys.argv[1:]
    layout = args.pop(0) if args and not args[0].isdigit() else "two"
    effects = [int(a) for a in args] or [6, 2, 12, 23]
    m.set_layout(layout)
    time.sleep(2)  # Wine places the pointer anew a moment after it reports the monitors
    primary, further, origin = m.monitors()
    areas = [primary] + further
    print(f"layout {layout}: " + ", ".join(f"{a[2] - a[0]}x{a[3] - a[1]} at {a[0]},{a[1]}" for a in areas))
    print(f"{'effect':>6} {'monitor':>7} {'size':>10} {'transitions':>11} {'fps':>6} {'median_ms':>9} "
          f"{'longest_ms':>10} {'at_ms':>6} {'>25ms':>5} {'private idle/peak':>18}")
    with registry.registry_restored((SETTINGS_KEY, "Effect")):
        for effect in effects:
            rows, idle, peak = measure(effect, areas, origin)
            for index, area, count, fps, median, longest, over, held in rows:
                memory = f"{idle / 1048576:.1f}/{peak / 1048576:.1f} MiB" if index == 0 else ""
                print(f"{effect:>6} {index:>7} {area[2] - area[0]:>5}x{area[3] - area[1]:<4} {count:>11} "
                      f"{fps:>6.1f} {median:>9.1f} {longest[0]:>10} {longest[1]:>6} {over:>5} {memory:>18}"
                      + (f"  (not counted: {held[0][0]} ms while the wineserver saved the registry)" if held else ""))
    m.set_layout("one")


if __name__ == "__main__":
    main()
