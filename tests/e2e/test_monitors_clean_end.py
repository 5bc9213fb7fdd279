"""The ends of a run that the program is told about, and a fatal error, on two monitors (the Xorg
dummy display): with the further monitor's window up, each end leaves the registry and the temporary
folder exactly as they were, no window of the run is left on any monitor, and the system is told that
no saver runs."""

from duskmeadow_e2e import wine_processes, wine_session, wine_test, wine_windows
from duskmeadow_e2e import monitors as m
from duskmeadow_e2e.clean_end import CleanEndTestCase
from test_saver_fatal_error import FATAL_ERROR_EXIT_CODE
from test_saver_session_end import WM_CLOSE, application_window, end_session

MONITOR_CLASS = "DuskmeadowMonitor"


class CleanEndOnMonitors(m.MonitorsTestCase, CleanEndTestCase):

    def monitor_windows(self, pid):
        return [w for w in wine_windows.windows(MONITOR_CLASS) if w["pid"] == pid]

    def test_each_end_with_a_window_on_the_further_monitor(self):
        m.set_layout("two")
        _, further, _ = m.monitors()
        # (what ends the run, the program, its fault, the exit code)
        cases = (
            ("the end of the session", None, None, 0),
            ("a close to the application window", None, None, 0),
            ("a crash in the slide tick", self.env.program("DuskmeadowFaulty.scr"), {"DUSK_FAULT": "tick-crash"},
             FATAL_ERROR_EXIT_CODE),
        )
        for end, scr, env, exit_code in cases:
            with self.subTest(end):
                before = self.state()
                files_before = self.temp_files()
                process, window = self.start_running_saver(scr=scr, env=env)
                pid = window["pid"]
                wine_session.wait_until(lambda: [w["visible"] for w in self.monitor_windows(pid)] == [True] * len(further),
                             timeout=5, interval=0.1, what="the further monitor's window")
                if exit_code == 0:
                    self.wait_for_slide_files(files_before)
                    if end == "the end of the session":
                        end_session()
                    else:
                        wine_processes.probe("post", application_window(pid)["hwnd"], WM_CLOSE, 0, 0)
                # The fault comes with the first photograph, about 2 s after the start.
                self.assertEqual(process.wait(timeout=30), exit_code, "exit code")
                self.assertEqual(self.monitor_windows(pid), [], "no window of the run is left")
                self.assertEqual(self.saver_windows(pid), [], "no saver window is left")
                self.assertFalse(wine_windows.saver_running_flag(), "the system still thinks a saver runs")
                self.assert_state_is(before, f"after {end}")


if __name__ == "__main__":
    wine_test.main()
