#!/usr/bin/env python3
"""The page view as the X server shows it: page_engine_show runs under Wine full screen, the root
window is captured with ImageMagick's import, and the pixels are checked against where the layout
puts the photos and where each transition pattern puts the new page halfway through.
The screenshots stay in build/screens/."""
import math
import os
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "e2e"))
from duskmeadow_e2e import screenshots, wine_processes, wine_session  # noqa: E402

SHOW = os.environ["DUSK_PAGE_SHOW"]

PORTRAIT = (0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF)  # quadrants TL, TR, BL, BR
LANDSCAPE = (0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080)
MARGIN = 6  # pixels kept clear of photo edges and pattern edges, where resampling blurs


def read_layout(path):
    values = {}
    for line in path.read_text().splitlines():
        key, value = line.split("=", 1)
        values[key] = tuple(int(v) for v in value.split(",")) if "," in value else int(value)
    return values


def capture(name):
    """The screen now, saved into the screens folder; returns pixel(x, y) as 0xRRGGBB and the file."""
    shot = screenshots.screenshot()
    png = Path(shot.save(f"page_engine_{name}"))

    def pixel(x, y):
        red, green, blue = shot.pixel(x, y)
        return (red << 16) | (green << 8) | blue

    return pixel, png


def shown(mode, transition, name, check):
    """Runs the show program in `mode`, captures the screen once it is ready, checks it."""
    env = wine_session.environment()
    with tempfile.TemporaryDirectory(prefix="dusk-page-show-") as folder:
        folder = Path(folder)
        process = wine_processes.WineProcess(SHOW, [mode, env.windows_path(folder), transition])
        try:
            ready = folder / "ready.txt"

            def is_ready():
                if not process.running():
                    raise AssertionError(f"{name}: the show program ended early: {process.output_tail()}")
                return ready.exists()
            wine_session.wait_until(is_ready, timeout=60, what=f"{name}: the show program to be ready")
            layout = read_layout(ready)
            pixel, png = capture(name)
            failures = check(pixel, layout)
        finally:
            (folder / "quit.txt").write_text("")
            try:
                process.wait(timeout=30)
            finally:
                process.kill()
    return [f"{name} ({png.name}): {f}" for f in failures]


def near(a, b, tolerance=28):
    return all(abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) <= tolerance for s in (0, 8, 16))


def layout_colour(place, quadrants, x, y):
    """The colour a still page shows at (x, y), or None too close to an edge to say."""
    left, top, width, height = place
    inside_x, inside_y = left <= x < left + width, top <= y < top + height
    edges_x = (left, left + width // 2, left + width)
    edges_y = (top, top + height // 2, top + height)
    if any(abs(x - e) < MARGIN for e in edges_x) and top - MARGIN < y < top + height + MARGIN:
        return None
    if any(abs(y - e) < MARGIN for e in edges_y) and left - MARGIN < x < left + width + MARGIN:
        return None
    if not (inside_x and inside_y):
        return 0
    return quadrants[(2 if y >= top + height // 2 else 0) + (1 if x >= left + width // 2 else 0)]


def samples(layout, step=16):
    for y in range(step // 2, layout["height"], step):
        for x in range(step // 2, layout["width"], step):
            yield x, y


def check_still(pixel, layout):
    failures, checked = [], 0
    for x, y in samples(layout, 8):
        expected = layout_colour(layout["portrait"], PORTRAIT, x, y)
        if expected is None:
            continue
        checked += 1
        if not near(pixel(x, y), expected):
            failures.append(f"at {x},{y} expected {expected:06x} saw {pixel(x, y):06x}")
    if checked < 1000:
        failures.append(f"only {checked} sample points")
    return failures[:10]


# "Pixel (x, y) of the W x H page shows the new page at p = 0.5", from each pattern's geometry.
def wipe_right(x, y, w, h):
    return x + 0.5 < w / 2


def circle_out(x, y, w, h):
    return math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2) < 0.5 * math.hypot(w, h) / 2


def checkerboard_across(x, y, w, h):
    square = w / 12
    odd_row = int((y + 0.5) / (h / 10)) % 2 == 1
    return ((x + 0.5 + (square if odd_row else 0)) % (2 * square)) < square


def strips_left_down(x, y, w, h):
    k = 16
    i = k - 1 - int((x + 0.5) * k / w)
    j = int((y + 0.5) * k / h)
    return i + j < 0.5 * (2 * k - 1)


def split_horizontal_in(x, y, w, h):
    return abs(y + 0.5 - h / 2) >= 0.5 * h / 2


def check_pattern(shows_new):
    def check(pixel, layout):
        w, h = layout["width"], layout["height"]
        failures, checked = [], 0
        for x, y in samples(layout):
            near_edge = len({shows_new(x + dx, y + dy, w, h) for dx in (-MARGIN, 0, MARGIN)
                             for dy in (-MARGIN, 0, MARGIN)}) > 1
            if near_edge:
                continue
            new = shows_new(x, y, w, h)
            expected = layout_colour(layout["portrait" if new else "landscape"], PORTRAIT if new else LANDSCAPE, x, y)
            if expected is None:
                continue
            checked += 1
            if not near(pixel(x, y), expected):
                failures.append(f"at {x},{y} expected {'new' if new else 'old'} {expected:06x} saw {pixel(x, y):06x}")
        if checked < 1000:
            failures.append(f"only {checked} sample points")
        return failures[:10]
    return check


def check_dissolve(pixel, layout):
    failures, new, differing = [], 0, 0
    for x, y in samples(layout, 4):
        old = layout_colour(layout["landscape"], LANDSCAPE, x, y)
        fresh = layout_colour(layout["portrait"], PORTRAIT, x, y)
        if old is None or fresh is None or old == fresh:
            continue
        seen = pixel(x, y)
        differing += 1
        if near(seen, fresh):
            new += 1
        elif not near(seen, old):
            failures.append(f"at {x},{y} neither old {old:06x} nor new {fresh:06x}: {seen:06x}")
    if differing < 1000 or abs(new / differing - 0.5) > 0.05:
        failures.append(f"{new} of {differing} differing samples show the new page, not about half")
    return failures[:10]


def check_fade(pixel, layout):
    failures = []
    for x, y in samples(layout):
        old = layout_colour(layout["landscape"], LANDSCAPE, x, y)
        fresh = layout_colour(layout["portrait"], PORTRAIT, x, y)
        if old is None or fresh is None:
            continue
        expected = sum(((((old >> s) & 0xFF) + ((fresh >> s) & 0xFF) + 1) // 2) << s for s in (0, 8, 16))
        if not near(pixel(x, y), expected):
            failures.append(f"at {x},{y} expected the mean {expected:06x} saw {pixel(x, y):06x}")
    return failures[:10]


def main():
    failures = []
    failures += shown("still", "-1", "still", check_still)
    for number, name, check in [
        ("6", "06_wipe_right", check_pattern(wipe_right)),
        ("3", "03_circle_out", check_pattern(circle_out)),
        ("10", "10_checkerboard_across", check_pattern(checkerboard_across)),
        ("15", "15_split_horizontal_in", check_pattern(split_horizontal_in)),
        ("17", "17_strips_left_down", check_pattern(strips_left_down)),
        ("12", "12_random_dissolve", check_dissolve),
        ("fade", "fade", check_fade),
    ]:
        failures += shown("mid", number, "mid_" + name, check)
    for f in failures:
        print("FAIL", f)
    print(f"screenshots in {wine_session.environment().screens_dir}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
