"""The running saver follows a change of the monitor layout on every monitor, the primary's too (the
Xorg dummy display): the primary changes its mode, a further monitor is switched off and on again.
After each change every monitor is covered by exactly one window of the saver, not one pixel of
the desktop shows, and the photograph on the primary is centred and fitted for its new size; the
slides that come later are built for it."""

import os
import time

from duskmeadow_e2e import registry, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e import monitors as m
from duskmeadow_e2e.saver import SaverTestCase, SAVER_CLASS, SETTINGS_KEY

WIPE_RIGHT = 6
MONITOR_CLASS = "DuskmeadowMonitor"


def rect(window):
    r = window["rect"]
    return r["left"], r["top"], r["right"], r["bottom"]


class LayoutChange(m.MonitorsTestCase, SaverTestCase):

    def setUp(self):
        super().setUp()
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(WIPE_RIGHT))
        m.paint_desktop()

    def saver_rects(self, class_name):
        return sorted(rect(w) for w in wine_windows.windows(class_name) if w["pid"] == self._pid and w["visible"])

    def wait_for_cover(self, primary, further, timeout=10):
        """Waits until the slideshow window lies exactly on the primary and one monitor window on
        each further monitor, and no other window of the saver is shown."""
        def covered():
            return self.saver_rects(SAVER_CLASS) == [primary] and self.saver_rects(MONITOR_CLASS) == sorted(further)
        try:
            wine_session.wait_until(covered, timeout, interval=0.2, what="the saver's windows on the monitors")
        except wine_session.HarnessError:
            self.fail(f"the saver's windows are on {self.saver_rects(SAVER_CLASS)} and "
                      f"{self.saver_rects(MONITOR_CLASS)}, not exactly on {primary} and {sorted(further)}")

    def wait_for_rest(self, regions, timeout=15):
        """A screenshot once every monitor shows a photograph that no longer changes."""
        previous = [None]

        def at_rest():
            shot = m.screenshot()
            before, previous[0] = previous[0], shot
            if before is None:
                return None
            for region in regions:
                if shot.region_stats(*region, step=8)[1] < 0.2 or shot.difference(before, step=8, region=region) > 0.002:
                    return None
            return shot
        return wine_session.wait_until(at_rest, timeout, interval=0.1, what="a photograph at rest on every monitor")

    def photo_box(self, shot, region):
        """Where the photograph lies on a monitor: its first and last columns and rows that are not
        wholly black (the black around it left out). Whole rows and columns, not a strip through the
        middle: a photograph at dusk may be black there at its edge."""
        left, top, right, bottom = region

        def bright(x0, y0, x1, y1):
            return shot.region_stats(x0, y0, x1, y1, step=2)[1] > 0

        columns = [x for x in range(left, right) if bright(x, top, x + 1, bottom)]
        rows = [y for y in range(top, bottom) if bright(left, y, right, y + 1)]
        self.assertTrue(columns and rows, f"no photograph on the monitor at {region}")
        return columns[0], rows[0], columns[-1] + 1, rows[-1] + 1

    def assert_centred_and_fitted(self, shot, region, what):
        left, top, right, bottom = region
        box = self.photo_box(shot, region)
        margins = (box[0] - left, box[1] - top, right - box[2], bottom - box[3])
        message = f"the photograph at {box} on the monitor at {region} {what} (margins {margins})"
        self.assertLessEqual(abs(margins[0] - margins[2]), 2, "not centred across: " + message)
        self.assertLessEqual(abs(margins[1] - margins[3]), 2, "not centred down: " + message)
        self.assertLessEqual(min(margins[0] + margins[2], margins[1] + margins[3]), 2,
                             "not fitted to the width or the height: " + message)

    def assert_no_desktop(self, shot, regions, what):
        for region in regions:
            self.assertEqual(m.desktop_pixels(shot, region), 0, f"desktop pixels on the monitor at {region} {what}")

    def page_file(self, before):
        pages = [path for name, path in self.new_temp_files(before).items() if name.endswith(".htm")]
        self.assertEqual(len(pages), 1, f"the run's page files: {pages}")
        return pages[0]

    def page_file_text(self, before):
        with open(self.page_file(before), encoding="latin-1") as page:
            return page.read()

    def page_file_written(self, before):
        """When the page file was last written: two slides in a row may have the same text."""
        return os.stat(self.page_file(before)).st_mtime_ns

    def follow(self, layout, before, what):
        """Changes the layout during the run; returns the monitors' regions and the shot at rest."""
        m.set_layout(layout, from_single=False)
        primary, further, origin = m.monitors()
        self.wait_for_cover(primary, further)
        regions = [m.x_region(area, origin) for area in [primary] + further]
        shot = self.wait_for_rest(regions)
        shot.save(f"monitors_layout_{what.replace(' ', '_')}")
        self.assert_no_desktop(shot, regions, what)
        self.assert_centred_and_fitted(shot, regions[0], what)
        for region in regions[1:]:
            self.assert_centred_and_fitted(shot, region, what)
        self.assertTrue(self._process.running(), f"the run ended {what}")
        return primary, regions

    def test_every_monitor_follows_a_mode_change_and_a_monitor_off_and_on(self):
        m.set_layout("two")
        time.sleep(2)  # Wine places the pointer anew a moment after it reports the monitors
        m.pointer_to(100, 100)  # on the primary whatever its mode
        before = self.temp_files()
        self._process, window = self.start_running_saver()
        self._pid = window["pid"]
        primary, further, origin = m.monitors()
        self.wait_for_cover(primary, further)
        wine_session.wait_until(lambda: len(self.new_temp_files(before)) == 2, timeout=10, what="the first slide")
        self.wait_for_rest([m.x_region(area, origin) for area in [primary] + further])

        # The primary's mode changes: it and the monitor beside it are 1024x768 now.
        primary, _ = self.follow("two-small", before, "after the primary's mode changed")
        self.assertEqual(primary, (0, 0, 1024, 768))
        # The slides from then on are built for the new size (the page names the window's size).
        written = self.page_file_written(before)
        wine_session.wait_until(lambda: self.page_file_written(before) != written, timeout=30, what="the next slide")
        self.assertIn('<td width="1024" height="768"', self.page_file_text(before))
        primary, further, origin = m.monitors()
        regions = [m.x_region(area, origin) for area in [primary] + further]
        time.sleep(3.5)  # the next slide's transition
        shot = self.wait_for_rest(regions)
        self.assert_no_desktop(shot, regions, "on the slide after the change")
        self.assert_centred_and_fitted(shot, regions[0], "on the slide after the change")

        # Back to its first mode, then the further monitor off and on again.
        self.follow("two", before, "after the primary's mode came back")
        self.follow("one", before, "with the further monitor off")
        self.follow("two", before, "with the further monitor on again")
        self.assertEqual(len(self.saver_rects(MONITOR_CLASS)), 1)

        x_input.key("a")
        self.assert_run_ended_cleanly(self._process, before)


if __name__ == "__main__":
    wine_test.main()
