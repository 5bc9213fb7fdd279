"""The running saver (/s) under Wine with real input through the X server: what it looks like to the
system while it runs, which input ends it and which does not, and what is left after it ended."""

import os

from duskmeadow_e2e import screenshots, wine_processes, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e.saver import SaverTestCase

WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020


class RunningSaver(SaverTestCase):

    def test_covers_the_screen_on_top_hides_the_cursor_and_captures_the_mouse(self):
        before = self.temp_files()
        process, window = self.start_running_saver()

        rect = window["rect"]
        self.assertEqual((rect["left"], rect["top"], rect["right"], rect["bottom"]), (0, 0) + self.screen)
        self.assertTrue(window["exStyle"] & wine_windows.WS_EX_TOPMOST, "stays on top")
        self.assertTrue(window["foreground"])
        self.assertEqual(window["thread"]["capture"], window["hwnd"])
        # The browser's border and scroll-bar room lie outside the screen.
        browsers = wine_windows.window(window["hwnd"])["children"]
        self.assertEqual(len(browsers), 1)
        page = browsers[0]["rect"]
        self.assertEqual((page["left"], page["top"]), (-2, -2))
        self.assertGreater(page["right"], self.screen[0] + 2)
        self.assertGreater(page["bottom"], self.screen[1] + 2)
        self.assertFalse(wine_windows.cursor()["showing"], "the cursor is hidden")
        self.assertTrue(wine_windows.saver_running_flag(), "the system is told a saver runs")
        self.assert_settings_changed_for_the_run()
        screenshots.screenshot().save("saver_running")

        # Both files exist once the first slide has been written, about 2 s after the start.
        run_files = wine_session.wait_until(lambda: (lambda f: f if len(f) == 2 else None)(self.new_temp_files(before)),
                                 timeout=10, what="the photo and page files of the first slide")
        self.assertEqual(sorted(os.path.splitext(n)[1] for n in run_files), [".htm", ".jpg"])

        x_input.key("a")
        self.assert_run_ended_cleanly(process, before)

    def test_mouse_travel_of_five_pixels_is_jitter_and_six_is_input(self):
        # Jitter within 5 px of where the show started, then one more pixel along one axis.
        cases = [
            ("right", [(5, 5), (-10, -10), (5, 5), (5, -5)], (1, 0)),
            ("up", [(-5, 5), (5, -10), (-5, 5)], (0, -6)),
        ]
        for name, jitter, last in cases:
            with self.subTest(name):
                before = self.temp_files()
                process, window = self.start_running_saver()
                for dx, dy in jitter:
                    x_input.mouse_move_relative(dx, dy)
                self.assertTrue(self.still_running(process, window), "jitter ended the saver")
                x_input.mouse_move_relative(*last)
                self.assert_run_ended_cleanly(process, before)
                x_input.mouse_move_to(self.screen[0] // 2, self.screen[1] // 2)

    def test_a_key_or_any_of_the_three_buttons_ends_it(self):
        cases = [
            ("key a", lambda: x_input.key("a")),
            ("key Alt", lambda: x_input.key("Alt_L")),
            ("left button", lambda: x_input.click(1)),
            ("middle button", lambda: x_input.click(2)),
            ("right button", lambda: x_input.click(3)),
        ]
        for name, act in cases:
            with self.subTest(name):
                before = self.temp_files()
                process, window = self.start_running_saver()
                act()
                self.assert_run_ended_cleanly(process, before)

    def test_a_button_release_or_the_wheel_does_not_end_it(self):
        # Pressed before the saver starts, so that the watch sees only the release.
        x_input.button_down(1)
        try:
            before = self.temp_files()
            process, window = self.start_running_saver()
        finally:
            x_input.button_up(1)
        self.assertTrue(self.still_running(process, window), "a button release ended the saver")
        for wheel in (4, 5, 4):
            x_input.click(wheel)
        self.assertTrue(self.still_running(process, window), "the wheel ended the saver")
        x_input.key("space")
        self.assert_run_ended_cleanly(process, before)

    def test_another_window_becoming_active_ends_it(self):
        before = self.temp_files()
        process, window = self.start_running_saver()
        front = wine_processes.probe("show-window", 400)
        self.assertTrue(front["wasForeground"])
        self.assert_run_ended_cleanly(process, before)

    def test_minimising_through_the_system_command_hides_the_window(self):
        before = self.temp_files()
        process, window = self.start_running_saver()
        wine_processes.probe("post", window["hwnd"], WM_SYSCOMMAND, SC_MINIMIZE, 0)
        hidden = wine_session.wait_until(lambda: (lambda w: w if not w.get("exists") or not w["visible"] else None)(
            wine_windows.window(window["hwnd"])), timeout=5, what="the window to be hidden")
        self.assertFalse(hidden.get("iconic", False), "hidden, never an icon")
        # Hiding takes the activation away from the saver, and that counts as input: the run ends.
        self.assert_run_ended_cleanly(process, before)


if __name__ == "__main__":
    wine_test.main()
