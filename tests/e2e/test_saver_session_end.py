"""Ends of a run that the program is told about: the user's session ending (what a log-off or an
update's restart does) during a saver run and during a preview, and a close sent to the hidden
application window (as a task manager's End task without force sends it), for the saver and for the
settings dialog. Each end leaves the registry and the temporary folder exactly as they were."""

import os
import subprocess

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import prefix_files, wine_processes, wine_session, wine_test, wine_windows
from duskmeadow_e2e.clean_end import CleanEndTestCase
from duskmeadow_e2e.saver import SAVER_CLASS
from test_config_host import read_text

APPLICATION_CLASS = "DuskmeadowApplication"
WM_CLOSE = 0x0010
WS_DISABLED = 0x08000000


def end_session():
    """What the system does when the user's session ends: every top-level window is asked and told."""
    env = wine_session.environment().wine_env()
    try:
        subprocess.run(["wineboot", "--end-session"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
    except subprocess.TimeoutExpired:
        raise wine_session.HarnessError("wineboot --end-session did not end")


def application_window(pid):
    return wine_windows.wait_for_window(APPLICATION_CLASS, lambda w: w["pid"] == pid, what="the program's application window")


class SessionEnd(CleanEndTestCase):

    def start_preview(self):
        host, host_window = self.start_answering_helper(self.env.program("dusk_preview_host.exe"), ["152", "112"])
        files_before = self.temp_files()
        preview = self.start_saver("/p", host_window)
        wine_session.wait_until(lambda: [c for c in wine_windows.window(host_window).get("children", []) if c["class"] == SAVER_CLASS]
                     and len(self.new_temp_files(files_before)) == 2, timeout=20, what="the preview's first slide")
        return preview, host

    def test_the_end_of_the_session_during_a_saver_run_gives_everything_back(self):
        before = self.state()
        files_before = self.temp_files()
        process, _ = self.start_running_saver()
        self.wait_for_slide_files(files_before)
        end_session()
        self.assertEqual(process.wait(), 0)
        self.assert_state_is(before, "after the session ended")
        self.assertFalse(wine_windows.saver_running_flag(), "the system still thinks a saver runs")

    def test_the_end_of_the_session_during_a_preview_gives_everything_back(self):
        before = self.state()
        preview, host = self.start_preview()
        end_session()
        self.assertEqual(preview.wait(), 0)
        host.kill()
        self.assert_state_is(before, "after the session ended")

    def test_a_close_sent_to_the_saver_application_window_ends_the_run_cleanly(self):
        before = self.state()
        files_before = self.temp_files()
        process, window = self.start_running_saver()
        self.wait_for_slide_files(files_before)
        wine_processes.probe("post", application_window(window["pid"])["hwnd"], WM_CLOSE, 0, 0)
        self.assertEqual(process.wait(), 0)
        self.assert_state_is(before, "after the close")

    def test_a_close_sent_to_the_dialogs_application_window_saves_nothing_and_enables_the_host(self):
        with prefix_files.scratch_dir() as folder:
            out = os.path.join(folder, "host.txt")
            self.start(self.env.program("config_host.exe"), [self.env.windows_path(out)])
            host = int(wine_session.wait_until(lambda: read_text(out), what="the host"))
        before = self.state()
        dialog_process = self.start_saver("/c", str(host))
        dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)
        self.assertTrue(wine_windows.window(host)["style"] & WS_DISABLED, "the host is disabled while the dialog is open")
        cs.choose_effect(cs.show_page(dialog, "Options"), 6)  # not the stored 5: a save would store it
        wine_processes.probe("post", application_window(dialog.window["process"])["hwnd"], WM_CLOSE, 0, 0)
        self.assertEqual(dialog_process.wait(), 0)
        self.assertFalse(wine_windows.window(host)["style"] & WS_DISABLED, "the host is enabled again")
        self.assert_state_is(before, "after the close")


if __name__ == "__main__":
    wine_test.main()
