"""What the saver's end-to-end tests share: the browser settings the saver changes (seeded before a
run, compared byte for byte after it), the run's temporary files, and starting the full-screen saver
up to the moment its input watch is in place."""

import contextlib
import glob
import os
import time

from . import prefix_files, registry, wine_session, wine_test, wine_windows, x_input

SOUND_KEY = r"AppEvents\Schemes\Apps\Explorer\Navigating\.current"
TRANSITIONS_KEY = r"Software\Microsoft\Internet Explorer\Main"
TRANSITIONS_VALUE = "Page_Transitions"
SETTINGS_KEY = r"Software\Quillmarsh\Quillmarsh - Duskmeadow"
DESKTOP_KEY = r"Control Panel\desktop"
USE_PASSWORD_VALUE = "ScreenSaveUsePassword"
MARKER = "[deactivated]"

SAVER_CLASS = "DuskmeadowForm"

# An expandable path: the run must give it back expandable, byte for byte.
SEEDED_SOUND = registry.RegValue.string(r"%SystemRoot%\Media\Windows Navigation Start.wav", registry.REG_EXPAND_SZ)
SEEDED_TRANSITIONS = registry.RegValue.dword(0)


class SaverTestCase(wine_test.WineTestCase):
    """Seeds the browser settings (transitions off, an expandable sound path) and puts them, and the
    program's settings, back afterwards."""

    def setUp(self):
        super().setUp()
        self._restore = contextlib.ExitStack()
        self._restore.enter_context(registry.registry_restored(
            (SOUND_KEY, ""), (TRANSITIONS_KEY, TRANSITIONS_VALUE), (SETTINGS_KEY, "Effect")))
        registry.reg_set(SOUND_KEY, "", SEEDED_SOUND)
        registry.reg_set(TRANSITIONS_KEY, TRANSITIONS_VALUE, SEEDED_TRANSITIONS)
        self.screen = x_input.screen_size()
        x_input.mouse_move_to(self.screen[0] // 2, self.screen[1] // 2)
        self.temp_dir = prefix_files.temp_dir()

    def tearDown(self):
        try:
            super().tearDown()
        finally:
            self._restore.close()

    # ------------------------------------------------------------ temporary files

    def temp_files(self):
        """The show's temporary files now in the user's temporary folder (name -> full path)."""
        found = {}
        # .tmp: the reservation files of the names (GetTempFileName), deleted at once.
        for pattern in ("ins*.htm", "ins*.jpg", "ins*.tmp", "INS*.htm", "INS*.jpg", "INS*.tmp"):
            for path in glob.glob(os.path.join(self.temp_dir, pattern)):
                found[os.path.basename(path).lower()] = path
        return found

    def new_temp_files(self, before):
        return {name: path for name, path in self.temp_files().items() if name not in before}

    # ------------------------------------------------------------ the running saver

    def saver_windows(self, pid=None):
        return [w for w in wine_windows.windows(SAVER_CLASS) if pid is None or w["pid"] == pid]

    def start_running_saver(self, scr=None, env=None, timeout=wine_session.DEFAULT_TIMEOUT):
        """Starts /s and returns (process, window) once the window is up with the mouse captured:
        from then on the input watch acts."""
        before = {w["hwnd"] for w in self.saver_windows()}
        process = self.start_saver("/s", scr=scr, env=env)

        def watching():
            if not process.running():
                raise wine_session.HarnessError(f"the saver ended early with exit code {process.popen.returncode}")
            for w in self.saver_windows():
                if w["hwnd"] not in before and w["visible"] and w["thread"] and \
                        w["thread"]["capture"] == w["hwnd"]:
                    return w
            return None
        window = wine_session.wait_until(watching, timeout, interval=0.1, what="the saver's window with the mouse captured")
        return process, window

    def still_running(self, process, window, settle=0.4):
        """Whether the saver is still there after giving pending input time to arrive."""
        time.sleep(settle)  # input reaches Wine within about 50 ms; a negative needs a moment
        return process.running() and wine_windows.window(window["hwnd"]).get("exists", False)

    def assert_run_ended_cleanly(self, process, before, timeout=wine_session.DEFAULT_TIMEOUT):
        """Exit code 0, no window left, the temporary folder as it was before the run (`before`:
        temp_files() then; compared once the process has ended, so a file written late counts too),
        the browser settings as seeded (type and bytes), and the system told that no saver runs."""
        self.assertEqual(process.wait(timeout), 0, "exit code")
        self.assertEqual([w for w in self.saver_windows()], [], "no saver window is left")
        self.assertEqual(sorted(self.new_temp_files(before)), [], "temporary files left behind by the run")
        self.assert_settings_as_seeded()
        self.assertFalse(wine_windows.saver_running_flag(), "the system still thinks a saver runs")

    def assert_settings_as_seeded(self):
        self.assertEqual(registry.reg_get(SOUND_KEY, ""), SEEDED_SOUND, "navigation sound")
        self.assertEqual(registry.reg_get(TRANSITIONS_KEY, TRANSITIONS_VALUE), SEEDED_TRANSITIONS, "Page_Transitions")

    def assert_settings_changed_for_the_run(self):
        during = registry.reg_get(SOUND_KEY, "")
        self.assertEqual(during, registry.RegValue.string(SEEDED_SOUND.text() + MARKER, registry.REG_EXPAND_SZ))
        self.assertEqual(registry.reg_get(TRANSITIONS_KEY, TRANSITIONS_VALUE), registry.RegValue.dword(1))
