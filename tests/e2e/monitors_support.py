"""The saver on several monitors: the Xorg dummy display of the test session (scripts/lib/session.sh
starts it, scripts/lib/monitor-layout arranges its monitors), the monitors as Wine reports them, and
whole-screen screenshots cut into monitors.

Wine puts the primary monitor's top-left corner at 0,0, so a monitor left of it has negative
coordinates; the X screen starts at 0,0 at the top-left of the whole arrangement. Both are related
by the virtual screen's origin: X = Windows - virtual origin.
"""

import os
import subprocess
import unittest

import harness as h

# What Wine reports for each layout of scripts/lib/monitor-layout: the further monitors besides the
# primary one (0,0-1280,1024), as (left, top, right, bottom).
LAYOUTS = {
    "one": [],
    "two": [(1280, 0, 2304, 768)],
    "three": [(-1024, 0, 0, 768), (1280, 0, 2048, 1024)],
    "three-right-off": [(-1024, 0, 0, 768)],
}
PRIMARY = (0, 0, 1280, 1024)


def on_dummy_display():
    """Whether DISPLAY is the Xorg dummy display (xrandr names its outputs DUMMY0 ...)."""
    try:
        out = subprocess.run(["xrandr"], capture_output=True, text=True, timeout=10,
                             env=h.environment().wine_env()).stdout
    except (subprocess.SubprocessError, OSError):
        return False
    return "DUMMY1" in out


def monitors():
    """The monitors as Windows programs see them: (primary area, [further areas], virtual origin)."""
    answer = h.probe("monitors")
    rects = [(m["rect"]["left"], m["rect"]["top"], m["rect"]["right"], m["rect"]["bottom"], m["primary"])
             for m in answer["monitors"]]
    primary = [r[:4] for r in rects if r[4]]
    further = sorted(r[:4] for r in rects if not r[4])
    return (primary[0] if primary else None), further, (answer["virtual"]["left"], answer["virtual"]["top"])


def set_layout(name, timeout=20):
    """Arranges the dummy display's monitors and waits until Wine reports them so."""
    script = os.path.join(h.environment().source_dir, "scripts", "lib", "monitor-layout")

    def arrange(layout):
        done = subprocess.run([script, layout], capture_output=True, text=True, timeout=30,
                              env=h.environment().wine_env())
        if done.returncode != 0:
            raise h.HarnessError(f"monitor-layout {layout} failed: {done.stderr.strip()}")

    expected = sorted(LAYOUTS[name])
    current = monitors()
    if current[0] == PRIMARY and current[1] == expected:
        return
    # Wine misses some rearrangements made in one step (outputs swapping places); from a single
    # monitor every layout is taken up.
    if current[1] and name != "one":
        arrange("one")
        h.wait_until(lambda: monitors()[1] == [], timeout, interval=0.2, what="Wine to see a single monitor")
    arrange(name)
    h.wait_until(lambda: (lambda m: m[0] == PRIMARY and m[1] == expected)(monitors()), timeout, interval=0.2,
                 what=f"Wine to see the monitors of layout {name}")


class MonitorsTestCase(unittest.TestCase):
    """Needs the dummy display: scripts/test runs these tests there (DUSK_REQUIRE_MONITORS=1 makes a
    missing one a failure, not a skip)."""

    def setUp(self):
        super().setUp()
        if not on_dummy_display():
            message = "needs the Xorg dummy display of scripts/test (DUSK_MONITORS_DISPLAY)"
            if os.environ.get("DUSK_REQUIRE_MONITORS") == "1":
                self.fail(message)
            self.skipTest(message)


def to_x(point, origin):
    """A Windows virtual-screen point as X root coordinates."""
    return point[0] - origin[0], point[1] - origin[1]


def x_region(area, origin, inset=0):
    """A Windows monitor area as an X screenshot region (left, top, right, bottom), shrunk by `inset`."""
    left, top = to_x(area[:2], origin)
    right, bottom = to_x(area[2:], origin)
    return left + inset, top + inset, right - inset, bottom - inset
