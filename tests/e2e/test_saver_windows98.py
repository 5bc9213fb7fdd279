"""The running saver as Windows 98 runs it: a copy of the .scr under a name for which Wine reports
Windows 9x, with a PASSWORD.CPL double in the system directory. Input asks for the password; a refusal
keeps the show running with the watch back, an acceptance ends the run."""

import os
import shutil

from duskmeadow_e2e import prefix_files, registry, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e.saver import SaverTestCase, DESKTOP_KEY, USE_PASSWORD_VALUE

SAVER_NAME = "duskmeadow_e2e_win98.scr"
APP_DEFAULTS_KEY = r"Software\Wine\AppDefaults" + "\\" + SAVER_NAME
WHERE_THE_HAND_MOVED = (200, 220)  # the double leaves the cursor here, as typing a password would


class Windows98Saver(SaverTestCase):

    def setUp(self):
        super().setUp()
        scratch = self._restore.enter_context(prefix_files.scratch_dir())
        self.scr98 = os.path.join(scratch, SAVER_NAME)
        shutil.copyfile(self.env.scr, self.scr98)
        self._restore.enter_context(registry.registry_restored((APP_DEFAULTS_KEY, "Version"),
                                                        (DESKTOP_KEY, USE_PASSWORD_VALUE)))
        registry.reg_set(APP_DEFAULTS_KEY, "Version", registry.RegValue.string("win98"))
        self._restore.enter_context(prefix_files.file_installed(self.env.program("password_cpl_double.dll"),
                                                     os.path.join(self.env.system_dir(), "PASSWORD.CPL")))
        self.log = os.path.join(scratch, "calls.log")
        self.answer = os.path.join(scratch, "answer.txt")
        self.double_env = {
            "DUSK_DOUBLE_LOG": self.env.windows_path(self.log),
            "DUSK_DOUBLE_ANSWER_FILE": self.env.windows_path(self.answer),
            "DUSK_DOUBLE_CURSOR": "%d,%d" % WHERE_THE_HAND_MOVED,
        }

    def answer_with(self, value):
        with open(self.answer, "w") as out:
            out.write(value)

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as log:
            return log.read().splitlines()

    def wait_for_calls(self, count):
        return wine_session.wait_until(lambda: (lambda c: c if len(c) >= count else None)(self.calls()),
                            what=f"{count} password check(s)")

    def wait_for_watch(self, window):
        wine_session.wait_until(lambda: wine_windows.window(window["hwnd"])["thread"]["capture"] == window["hwnd"], timeout=5,
                     what="the mouse captured again")

    def test_a_refused_password_keeps_the_show_and_an_accepted_one_ends_it(self):
        registry.reg_set(DESKTOP_KEY, USE_PASSWORD_VALUE, registry.RegValue.dword(1))
        self.answer_with("0x100")  # a refusal: only the low byte is the answer
        before = self.temp_files()
        process, window = self.start_running_saver(scr=self.scr98, env=self.double_env)

        # The key's press and its release each count as input (the double answers before the release).
        x_input.key("a")
        first = self.wait_for_calls(1)
        self.assertEqual(first[0], f"VerifyScreenSavePwd owner={window['hwnd']} showcount=0 showing=1",
                         "asked with the saver in front and the cursor shown")
        self.wait_for_watch(window)
        self.assertTrue(self.still_running(process, window), "a refused password ended the saver")
        self.assertFalse(wine_windows.cursor()["showing"], "the cursor is hidden again")
        asked = len(self.calls())

        # Travel is measured from where the cursor was when the dialog closed, far from the start.
        self.assertEqual(x_input.mouse_position(), WHERE_THE_HAND_MOVED)
        x_input.mouse_move_relative(5, -5)
        self.assertTrue(self.still_running(process, window))
        self.assertEqual(len(self.calls()), asked, "jitter after the dialog asked again")

        x_input.click(1)
        self.wait_for_calls(asked + 1)
        self.wait_for_watch(window)
        self.assertTrue(self.still_running(process, window), "the watch is back after a refusal")
        asked = len(self.calls())

        self.answer_with("1")
        x_input.click(3)
        self.wait_for_calls(asked + 1)
        self.assert_run_ended_cleanly(process, before)

    def test_the_password_switch_decides_whether_input_asks(self):
        cases = [
            ("absent", None, False),
            ("off", registry.RegValue.dword(0), False),
            # A damaged switch counts as set: it never lets the saver end unasked.
            ("text", registry.RegValue.string("0"), True),
        ]
        for name, value, asks in cases:
            with self.subTest(name):
                if value is None:
                    registry.reg_delete(DESKTOP_KEY, USE_PASSWORD_VALUE)
                else:
                    registry.reg_set(DESKTOP_KEY, USE_PASSWORD_VALUE, value)
                if os.path.exists(self.log):
                    os.remove(self.log)
                self.answer_with("1")
                before = self.temp_files()
                process, window = self.start_running_saver(scr=self.scr98, env=self.double_env)
                x_input.key("a")
                self.assert_run_ended_cleanly(process, before)
                self.assertEqual(len(self.calls()), 1 if asks else 0)

if __name__ == "__main__":
    wine_test.main()
