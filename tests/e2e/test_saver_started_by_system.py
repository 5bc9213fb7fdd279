"""The saver as the system starts it. After the idle time Windows may start it at idle priority: in
saver and preview mode it runs at normal priority all the same, the settings dialog keeps what it was
given. And while a run is up, the system's SC_SCREENSAVE (posted to the window in front when the idle
time runs out) starts no second copy and ends nothing. Wine's standard handling of the command shows
its own About box for SC_SCREENSAVE + 1 (the low four bits are the system's), which takes the
activation and so would end an unguarded run."""

import json

from duskmeadow_e2e import wine_processes, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e.saver import SaverTestCase, SAVER_CLASS

IDLE_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS = 0x40, 0x20
WM_SYSCOMMAND, SC_SCREENSAVE = 0x112, 0xF140


class StartedBySystem(SaverTestCase):

    def launch_at_idle(self, *args):
        """Starts the saver at idle priority through the probe; returns its process id."""
        _, line = self.start_answering_helper(
            self.env.program("dusk_probe.exe"), ["launch", "idle", self.env.windows_path(self.env.scr), *args])
        return json.loads(line)["pid"]

    def window_of(self, pid, condition=lambda w: True, what="the saver's window"):
        return wine_session.wait_until(lambda: next((w for w in wine_windows.windows(SAVER_CLASS) if w["pid"] == pid and condition(w)), None),
                            what=what)

    def priority_of(self, pid):
        return wine_windows.process_info(pid)["priorityClass"]

    def test_saver_and_preview_run_at_normal_priority_the_dialog_as_started(self):
        pid = self.launch_at_idle("/s")
        self.window_of(pid, lambda w: w["visible"])
        self.assertEqual(self.priority_of(pid), NORMAL_PRIORITY_CLASS, "/s started at idle priority")
        x_input.key("a")
        wine_session.wait_until(lambda: not wine_windows.process_info(pid)["alive"], what="the saver to end")

        host, host_window = self.start_answering_helper(self.env.program("dusk_preview_host.exe"), ["160", "120"])
        pid = self.launch_at_idle("/p", host_window)
        wine_session.wait_until(lambda: any(c["class"] == SAVER_CLASS and c["pid"] == pid
                                 for c in wine_windows.window(host_window).get("children", [])), what="the preview")
        self.assertEqual(self.priority_of(pid), NORMAL_PRIORITY_CLASS, "/p started at idle priority")
        host.send("destroy")
        self.assertEqual(host.readline(), "destroyed")
        wine_session.wait_until(lambda: not wine_windows.process_info(pid)["alive"], what="the preview to end")

        pid = self.launch_at_idle("/c")
        self.window_of(pid, lambda w: w["visible"], what="the settings dialog")
        self.assertEqual(self.priority_of(pid), IDLE_PRIORITY_CLASS, "/c keeps the priority it was given")

    def test_sc_screensave_starts_no_second_copy_and_ends_nothing(self):
        before = self.temp_files()
        process, window = self.start_running_saver()
        for command in (SC_SCREENSAVE, SC_SCREENSAVE + 1):
            self.assertTrue(wine_processes.probe("post", window["hwnd"], WM_SYSCOMMAND, command, 0)["posted"])
        self.assertTrue(self.still_running(process, window, settle=1.5), "the run ended")
        self.assertEqual({w["pid"] for w in wine_windows.windows(SAVER_CLASS)}, {window["pid"]}, "a second saver")
        self.assertEqual(wine_windows.window(window["hwnd"])["thread"]["capture"], window["hwnd"], "the watch is in place")
        x_input.key("a")
        self.assert_run_ended_cleanly(process, before)


if __name__ == "__main__":
    wine_test.main()
