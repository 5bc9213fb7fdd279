"""The running saver while nobody can see it. The system's notifications reach the real .scr as
Windows delivers them (tests/e2e/presence_sender): with the displays off, or the session locked or
disconnected, nothing is drawn and the process takes at most 1 % of a core over two whole slide
intervals, while the slide cycle goes on writing its pages; when they come back the show goes on with
a transition on screen; a key then ends the run as cleanly as ever."""

import os
import time

from duskmeadow_e2e import registry, screenshots, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e import presence as p
from duskmeadow_e2e.clean_end import CleanEndTestCase
from duskmeadow_e2e.saver import SETTINGS_KEY

WIPE_RIGHT = 6
MOST_CPU = 0.01  # of one core
MOVING = 0.01  # share of pixels that differ: the picture changed


class NobodySees(CleanEndTestCase):

    def setUp(self):
        super().setUp()
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(WIPE_RIGHT))

    def wait_for_rest(self, timeout=15):
        return screenshots.wait_for_still("the picture at rest", timeout)

    def frames_of_next_change(self, still, timeout):
        """The distinct pictures from the first that differs from `still` until one second without
        change: a transition shows several, a cut one."""
        first = wine_session.wait_until(lambda: (lambda s: s if s.difference(still, step=8) > MOVING else None)(screenshots.screenshot()),
                             timeout, interval=0.05, what="the picture to change")
        frames, last_change = [first], time.monotonic()
        while time.monotonic() - last_change < 1.0:
            time.sleep(0.1)
            shot = screenshots.screenshot()
            if shot.difference(frames[-1], step=8) > 0.002:
                frames.append(shot)
                last_change = time.monotonic()
        return frames

    def test_nothing_drawn_while_nobody_can_see_it(self):
        before = self.state()
        files_before = self.temp_files()
        process, window = self.start_running_saver()
        pid = window["pid"]
        page_file = next(path for name, path in self.wait_for_slide_files(files_before).items()
                         if name.endswith(".htm"))
        self.wait_for_rest()  # the first photograph in place

        # (what nobody can see, what brings the show back)
        cases = (
            ("the displays off, then on", ("console-display", p.DISPLAY_OFF), ("console-display", p.DISPLAY_ON)),
            ("the session locked, then unlocked", ("session", p.SESSION_LOCK), ("session", p.SESSION_UNLOCK)),
        )
        for name, gone, back in cases:
            with self.subTest(name):
                self.assertGreater(p.notify(pid, *gone), 1, "the saver's windows")
                time.sleep(0.3)  # a transition under way ends at once, unseen
                unseen = screenshots.screenshot()
                written = os.stat(page_file).st_mtime_ns
                share = p.cpu_share(process)
                print(f"{name}: {share * 100:.2f} % of a core over {p.CPU_SECONDS:.0f} s unseen")
                self.assertTrue(process.running(), "the notification ended the run")
                self.assertLessEqual(share, MOST_CPU, "CPU while nobody can see the show")
                self.assertLess(screenshots.screenshot().difference(unseen, step=8), 0.002, "something was drawn unseen")
                self.assertNotEqual(os.stat(page_file).st_mtime_ns, written, "the slide cycle goes on meanwhile")

                p.notify(pid, *back)
                # The view is painted again as it stands (a transition cut short by the pause shows
                # its end), then the next slide comes with its transition.
                reference, deadline, frames = unseen, time.monotonic() + p.SLIDE_INTERVAL + 4, []
                while len(frames) < 3 and time.monotonic() < deadline:
                    frames = self.frames_of_next_change(reference, timeout=max(0.5, deadline - time.monotonic()))
                    reference = frames[-1]
                self.assertGreaterEqual(len(frames), 3, "the next slide comes with a transition on screen")
                self.assertTrue(process.running())
                self.wait_for_rest()

        x_input.key("Escape")
        self.assertEqual(process.wait(), 0, "exit code")
        self.assertEqual(self.saver_windows(pid), [], "no saver window is left")
        self.assertFalse(wine_windows.saver_running_flag(), "the system still thinks a saver runs")
        self.assert_state_is(before, "after the run")


if __name__ == "__main__":
    wine_test.main()
