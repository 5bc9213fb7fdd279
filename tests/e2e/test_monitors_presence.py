"""The running saver on two monitors (the Xorg dummy display) while nobody can see it: with the
displays off, neither monitor's view draws anything and the process takes at most 1 % of a core over
two whole slide intervals; when they come back both monitors go on with the next slide; a key then ends
the run as cleanly as ever."""

import time

from duskmeadow_e2e import registry, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e import monitors as m
from duskmeadow_e2e import presence as p
from duskmeadow_e2e.clean_end import CleanEndTestCase
from duskmeadow_e2e.saver import SETTINGS_KEY

WIPE_RIGHT = 6
MONITOR_CLASS = "DuskmeadowMonitor"
MOST_CPU = 0.01


class NobodySeesTwoMonitors(m.MonitorsTestCase, CleanEndTestCase):

    def setUp(self):
        super().setUp()
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(WIPE_RIGHT))

    def test_both_views_rest_while_the_displays_are_off(self):
        m.set_layout("two")
        time.sleep(2)  # Wine places the pointer anew a moment after it reports the monitors
        primary, further, origin = m.monitors()
        regions = [m.x_region(area, origin, inset=8) for area in [primary] + further]
        before = self.state()
        files_before = self.temp_files()
        process, window = self.start_running_saver()
        pid = window["pid"]
        wine_session.wait_until(lambda: len([w for w in wine_windows.windows(MONITOR_CLASS) if w["pid"] == pid and w["visible"]]) == 1,
                     timeout=10, interval=0.2, what="the further monitor's window")
        self.wait_for_slide_files(files_before)
        time.sleep(4)  # the first photographs in place on both monitors

        p.notify(pid, "console-display", p.DISPLAY_OFF)
        time.sleep(0.3)
        unseen = m.screenshot()
        share = p.cpu_share(process)
        print(f"two monitors, displays off: {share * 100:.2f} % of a core over {p.CPU_SECONDS:.0f} s")
        self.assertLessEqual(share, MOST_CPU, "CPU while the displays are off")
        after = m.screenshot()
        for region in regions:
            self.assertLess(after.difference(unseen, step=8, region=region), 0.002,
                            f"drawn while the displays were off, on the monitor at {region}")

        p.notify(pid, "console-display", p.DISPLAY_ON)

        def both_changed():
            shot = m.screenshot()
            return all(shot.difference(unseen, step=8, region=region) > 0.05 for region in regions)
        wine_session.wait_until(both_changed, timeout=p.SLIDE_INTERVAL + 6, interval=0.2,
                     what="the next slide on both monitors")

        x_input.key("Escape")
        self.assertEqual(process.wait(), 0, "exit code")
        self.assertEqual([w for w in wine_windows.windows(MONITOR_CLASS) if w["pid"] == pid], [], "no window of the run is left")
        self.assertFalse(wine_windows.saver_running_flag(), "the system still thinks a saver runs")
        self.assert_state_is(before, "after the run")


if __name__ == "__main__":
    wine_test.main()
