"""The saver on several monitors: the Xorg dummy display of the test session (scripts/lib/session.sh
starts it, scripts/lib/monitor-layout arranges its monitors), the monitors as Wine reports them, and
whole-screen screenshots cut into monitors.

Wine puts the primary monitor's top-left corner at 0,0, so a monitor left of it has negative
coordinates; the X screen starts at 0,0 at the top-left of the whole arrangement. Both are related
by the virtual screen's origin: X = Windows - virtual origin.
"""

import os
import subprocess
import threading
import time
import unittest

from . import screenshots, wine_processes, wine_session, x_input

# What Wine reports for each layout of scripts/lib/monitor-layout: the further monitors besides the
# primary one (0,0-1280,1024), as (left, top, right, bottom).
LAYOUTS = {
    "one": [],
    "two": [(1280, 0, 2304, 768)],
    "two-small": [(1024, 0, 2048, 768)],
    "three": [(-1024, 0, 0, 768), (1280, 0, 2048, 1024)],
    "three-right-off": [(-1024, 0, 0, 768)],
    "two-4k": [(3840, 0, 7680, 2160)],
}
PRIMARY = (0, 0, 1280, 1024)
# The layouts whose primary is another.
PRIMARIES = {"two-small": (0, 0, 1024, 768), "two-4k": (0, 0, 3840, 2160)}


def on_dummy_display():
    """Whether DISPLAY is the Xorg dummy display (xrandr names its outputs DUMMY0 ...)."""
    try:
        out = subprocess.run(["xrandr"], capture_output=True, text=True, timeout=10,
                             env=wine_session.environment().wine_env()).stdout
    except (subprocess.SubprocessError, OSError):
        return False
    return "DUMMY1" in out


def monitors():
    """The monitors as Windows programs see them: (primary area, [further areas], virtual origin)."""
    answer = wine_processes.probe("monitors")
    rects = [(m["rect"]["left"], m["rect"]["top"], m["rect"]["right"], m["rect"]["bottom"], m["primary"])
             for m in answer["monitors"]]
    primary = [r[:4] for r in rects if r[4]]
    further = sorted(r[:4] for r in rects if not r[4])
    return (primary[0] if primary else None), further, (answer["virtual"]["left"], answer["virtual"]["top"])


def set_layout(name, timeout=20, from_single=True):
    """Arranges the dummy display's monitors and waits until Wine reports them so. Before a run, the
    way leads through a single monitor (Wine misses some rearrangements made in one step, such as
    outputs swapping places); during a run `from_single` False goes straight there."""
    script = os.path.join(wine_session.environment().source_dir, "scripts", "lib", "monitor-layout")

    def arrange(layout):
        done = subprocess.run([script, layout], capture_output=True, text=True, timeout=30,
                              env=wine_session.environment().wine_env())
        if done.returncode != 0:
            raise wine_session.HarnessError(f"monitor-layout {layout} failed: {done.stderr.strip()}")

    expected = sorted(LAYOUTS[name])
    primary = PRIMARIES.get(name, PRIMARY)
    current = monitors()
    if current[0] == primary and current[1] == expected:
        return
    if from_single and current[1] and name != "one":
        arrange("one")
        wine_session.wait_until(lambda: monitors()[1] == [], timeout, interval=0.2, what="Wine to see a single monitor")
    arrange(name)
    wine_session.wait_until(lambda: (lambda m: m[0] == primary and m[1] == expected)(monitors()), timeout, interval=0.2,
                 what=f"Wine to see the monitors of layout {name}")


class MonitorsTestCase(unittest.TestCase):
    """Needs the dummy display: scripts/test runs these tests there (DUSK_REQUIRE_MONITORS=1 makes a
    missing one a failure, not a skip)."""

    def setUp(self):
        if not on_dummy_display():
            message = "needs the Xorg dummy display of scripts/test (DUSK_MONITORS_DISPLAY)"
            if os.environ.get("DUSK_REQUIRE_MONITORS") == "1":
                self.fail(message)
            self.skipTest(message)
        super().setUp()


def to_x(point, origin):
    """A Windows virtual-screen point as X root coordinates."""
    return point[0] - origin[0], point[1] - origin[1]


def x_region(area, origin, inset=0):
    """A Windows monitor area as an X screenshot region (left, top, right, bottom), shrunk by `inset`."""
    left, top = to_x(area[:2], origin)
    right, bottom = to_x(area[2:], origin)
    return left + inset, top + inset, right - inset, bottom - inset


# ---------------------------------------------------------------- the X side

DESKTOP_COLOUR = (255, 0, 255)  # what the X root shows wherever no window covers it


def paint_desktop():
    """Gives the X root a colour no photograph of the show has, so any pixel of it stands out."""
    r, g, b = DESKTOP_COLOUR
    subprocess.run(["xsetroot", "-solid", f"#{r:02x}{g:02x}{b:02x}"], check=True, timeout=10,
                   env=wine_session.environment().wine_env())


def screenshot():
    """The whole X screen: every monitor, and the desktop between and below them."""
    return screenshots.screenshot()


def desktop_pixels(shot, region):
    """How many pixels of `region` show the desktop colour (all of them are looked at)."""
    left, top, right, bottom = region
    colour = bytes(DESKTOP_COLOUR)
    found = 0
    for y in range(top, bottom):
        row = shot.rgb[(y * shot.width + left) * 3:(y * shot.width + right) * 3]
        at = row.find(colour)
        while at >= 0:
            found += at % 3 == 0
            at = row.find(colour, at + 1)
    return found


def pointer_to(x, y):
    """Puts the pointer at X root coordinates (anywhere on the whole arrangement)."""
    x_input.xdotool("mousemove", x, y)
    wine_session.wait_until(lambda: x_input.mouse_position() == (x, y), timeout=5, interval=0.01, what=f"the pointer at {(x, y)}")


def pointer_by(dx, dy):
    x, y = x_input.mouse_position()
    x_input.xdotool("mousemove_relative", "--", dx, dy)
    wine_session.wait_until(lambda: x_input.mouse_position() == (x + dx, y + dy), timeout=5, interval=0.01,
                 what="the pointer to move")


class ScreenRecorder:
    """Takes whole-screen shots back to back on two threads (a shot takes about a second here), so
    that a three-second transition is caught half-way on every run; `shots` in the order taken."""

    def __init__(self, threads=2):
        self.shots = []
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._error = None
        self._threads = [threading.Thread(target=self._record, daemon=True) for _ in range(threads)]

    def _record(self):
        while not self._stop.is_set():
            started = time.monotonic()
            try:
                shot = screenshot()
            except wine_session.HarnessError as error:
                self._error = error
                return
            with self._lock:
                self.shots.append((started, shot))

    def __enter__(self):
        for i, thread in enumerate(self._threads):
            thread.start()
            if i + 1 < len(self._threads):
                time.sleep(0.4)  # staggered: the shots of both threads interleave
        return self

    def __exit__(self, *exc):
        self._stop.set()
        for thread in self._threads:
            thread.join(timeout=60)
        self.shots.sort(key=lambda taken: taken[0])
        if self._error and not exc[0]:
            raise self._error
        return False

    def latest(self, count=1):
        with self._lock:
            return [shot for _, shot in sorted(self.shots, key=lambda taken: taken[0])[-count:]]
