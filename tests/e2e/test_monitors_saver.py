"""The running saver on several monitors (the Xorg dummy display): every monitor shows photographs
and nothing of the desktop, the first photographs come in on every monitor with the same wipe at the
same moment, input on any monitor ends the run as cleanly as on the primary, and monitors switched
off and on during the run are followed at once."""

import time

from duskmeadow_e2e import registry, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e import monitors as m
from duskmeadow_e2e.saver import SaverTestCase, SETTINGS_KEY

WIPE_RIGHT = 6
MONITOR_CLASS = "DuskmeadowMonitor"


class SeveralMonitors(m.MonitorsTestCase, SaverTestCase):

    def setUp(self):
        super().setUp()
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(WIPE_RIGHT))
        m.paint_desktop()

    def layout(self, name):
        """Arranges the monitors; returns every monitor's area (primary first) and the virtual origin."""
        m.set_layout(name)
        # Wine reports the new monitors before it has finished with the change (the pointer is
        # placed anew a moment later); a saver started in between takes that for mouse travel.
        time.sleep(2)
        primary, further, origin = m.monitors()
        return [primary] + further, origin

    def monitor_windows(self, pid):
        return [w for w in wine_windows.windows(MONITOR_CLASS) if w["pid"] == pid]

    def wait_for_monitor_windows(self, areas, timeout=10):
        """Waits until the saver has exactly one window on each of the further monitors' `areas`."""
        def covering():
            shown = sorted((w["rect"]["left"], w["rect"]["top"], w["rect"]["right"], w["rect"]["bottom"])
                           for w in self.monitor_windows(self._saver_pid) if w["visible"])
            return shown == sorted(areas)
        wine_session.wait_until(covering, timeout, interval=0.2, what=f"saver windows on exactly {sorted(areas)}")

    def start_on_monitors(self):
        before = self.temp_files()
        process, window = self.start_running_saver()
        self._saver_pid = window["pid"]
        return before, process, window

    # ------------------------------------------------------------ what the monitors show

    def content_bands(self, shot, region):
        """The first and last tenth of the photograph a monitor shows at rest (its black bars left out)."""
        left, top, right, bottom = region
        middle = ((top + bottom) // 2 - 16, (top + bottom) // 2 + 16)
        columns = [x for x in range(left, right, 2) if shot.region_stats(x, *middle[:1], x + 1, middle[1], step=2)[1] > 0]
        self.assertTrue(columns, f"no photograph on the monitor at {region}")
        first, last = columns[0], columns[-1] + 1
        tenth = max(1, (last - first) // 10)
        return (first, top, first + tenth, bottom), (last - tenth, top, last, bottom)

    def assert_no_desktop(self, shot, regions, what):
        for region in regions:
            self.assertEqual(m.desktop_pixels(shot, region), 0, f"desktop pixels on the monitor at {region} {what}")

    def test_photographs_on_every_monitor_with_one_wipe_at_one_moment(self):
        for layout in ("two", "three"):
            with self.subTest(layout):
                areas, origin = self.layout(layout)
                regions = [m.x_region(area, origin) for area in areas]
                before, process, window = self.start_on_monitors()
                self.wait_for_monitor_windows(areas[1:])

                # The first photographs wipe in from the left on every monitor in the same frames.
                def at_rest(recorder):
                    latest = recorder.latest(2)
                    return len(latest) == 2 and all(
                        latest[1].difference(latest[0], step=16, region=r) < 0.002 and
                        latest[1].region_stats(*r, step=8)[1] > 0.2 for r in regions)
                with m.ScreenRecorder() as recorder:
                    wine_session.wait_until(lambda: at_rest(recorder), timeout=15, interval=0.2,
                                 what="photographs at rest on every monitor")
                shots = [shot for _, shot in recorder.shots]
                for shot in shots:
                    self.assert_no_desktop(shot, regions, "while the first photographs come in")
                final = shots[-1]
                bands = [self.content_bands(final, r) for r in regions]

                def mid_wipe(shot, region, band):
                    # The wipe's edge between the photo's first and last tenth: new on the left, black on the right.
                    (left_band, right_band) = band
                    return shot.difference(final, step=4, region=left_band) < 0.05 and \
                        shot.region_stats(*right_band, step=4)[1] == 0.0
                together = [s for s in shots if all(mid_wipe(s, r, b) for r, b in zip(regions, bands))]
                if together:
                    together[0].save(f"monitors_{layout}_1_wipe")
                self.assertTrue(together, "no frame shows every monitor half-way through the wipe")
                shots[-1].save(f"monitors_{layout}_2_photos")
                for region in regions:
                    self.assertGreater(shots[-1].region_stats(*region, step=8)[1], 0.2,
                                       f"a photograph on the monitor at {region}")

                # The photo and page files are the primary's alone: two, as with one monitor.
                run_files = self.new_temp_files(before)
                self.assertEqual(len(run_files), 2, f"temporary files of the run: {sorted(run_files)}")
                x_input.key("a")
                self.assert_run_ended_cleanly(process, before)
                self.assertEqual(self.monitor_windows(self._saver_pid), [])

    # ------------------------------------------------------------ input on any monitor

    def test_input_on_any_monitor_ends_the_run_cleanly(self):
        areas, origin = self.layout("three")
        names = ["primary", "left", "portrait"]
        cases = []
        for name, area in zip(names, areas):
            centre = m.to_x(((area[0] + area[2]) // 2, (area[1] + area[3]) // 2), origin)
            cases += [(f"left button on the {name} monitor", centre, lambda: x_input.click(1)),
                      (f"right button on the {name} monitor", centre, lambda: x_input.click(3)),
                      (f"mouse travel on the {name} monitor", centre, lambda: m.pointer_by(0, -6))]
        cases.append(("a key", m.to_x((-500, 400), origin), lambda: x_input.key("space")))
        for name, where, act in cases:
            with self.subTest(name):
                m.pointer_to(*where)
                before, process, window = self.start_on_monitors()
                self.wait_for_monitor_windows(areas[1:])
                if "travel" in name:
                    # Jitter of up to 5 pixels, in virtual-screen coordinates, is no input anywhere.
                    m.pointer_by(5, 5)
                    m.pointer_by(-10, -5)
                    self.assertTrue(self.still_running(process, window), "jitter ended the saver")
                    m.pointer_by(5, 0)
                wine_session.wait_until(lambda: len(self.new_temp_files(before)) == 2,
                             timeout=10, what="the photo and page files of the first slide")
                act()
                self.assert_run_ended_cleanly(process, before)

    # ------------------------------------------------------------ monitors switched off and on

    def test_a_monitor_switched_off_and_on_during_the_run(self):
        areas, origin = self.layout("three")
        before, process, window = self.start_on_monitors()
        self.wait_for_monitor_windows(areas[1:])
        wine_session.wait_until(lambda: len(self.new_temp_files(before)) == 2, timeout=10, what="the first slide")

        m.set_layout("three-right-off", from_single=False)
        self.wait_for_monitor_windows([areas[1]])
        self.assertTrue(self.still_running(process, window), "the run goes on without the monitor")

        m.set_layout("three", from_single=False)
        self.wait_for_monitor_windows(areas[1:])
        # The monitor that came back shows a photograph at once, not the desktop.
        shot = wine_session.wait_until(lambda: (lambda s: s if s.region_stats(*m.x_region(areas[2], origin), step=8)[1] > 0.2
                                     else None)(m.screenshot()), timeout=5, what="a photograph on the monitor back on")
        shot.save("monitors_back_on")
        self.assert_no_desktop(shot, [m.x_region(a, origin) for a in areas], "after the monitor came back")
        self.assertTrue(process.running())

        x_input.key("a")
        self.assert_run_ended_cleanly(process, before)


if __name__ == "__main__":
    wine_test.main()
