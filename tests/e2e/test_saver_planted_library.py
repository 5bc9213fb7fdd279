"""A winmm.dll lying beside the saver (a Downloads folder, where the README has users install from) is
never loaded, in saver, preview or settings mode: the double there notes every process that loads it.
Wine prefers its own builtin winmm unless told otherwise; Windows takes the one beside the program, so
these runs are told to prefer a native one as Windows does."""

import glob
import os
import shutil

from duskmeadow_e2e import prefix_files, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e.saver import SaverTestCase, SAVER_CLASS

PREFER_NATIVE = {"WINEDLLOVERRIDES": wine_session.environment().wine["WINEDLLOVERRIDES"] + ";winmm=n,b"}


class PlantedLibrary(SaverTestCase):

    def setUp(self):
        super().setUp()
        folder = self._restore.enter_context(prefix_files.scratch_dir())
        self.scr = os.path.join(folder, "Duskmeadow.scr")
        shutil.copyfile(self.env.scr, self.scr)
        planted = os.path.join(folder, "winmm.dll")
        shutil.copyfile(self.env.program("planted_winmm.dll"), planted)
        self.folder = folder

    def loads(self):
        """The command lines the double noted: in "<name>.loaded", the name as the loader spelled it."""
        lines = []
        for marker in glob.glob(os.path.join(self.folder, "*.loaded")):
            with open(marker, errors="replace") as noted:
                lines += noted.read().splitlines()
        return lines

    def test_no_mode_loads_the_library_beside_the_program(self):
        before = self.temp_files()
        process, window = self.start_running_saver(scr=self.scr, env=PREFER_NATIVE)
        x_input.key("a")
        self.assert_run_ended_cleanly(process, before)
        self.assertEqual(self.loads(), [], "the saver loaded the winmm.dll beside it")

        host, host_window = self.start_answering_helper(self.env.program("dusk_preview_host.exe"), ["160", "120"])
        preview = self.start_saver("/p", host_window, scr=self.scr, env=PREFER_NATIVE)
        wine_session.wait_until(lambda: any(c["class"] == SAVER_CLASS for c in wine_windows.window(host_window).get("children", [])),
                     what="the preview")
        self.assertEqual(self.loads(), [], "the preview loaded the winmm.dll beside it")
        host.send("destroy")  # the preview ends with the host's window
        self.assertEqual(host.readline(), "destroyed")
        self.assertEqual(preview.wait(), 0)

        dialog = self.start_saver("/c", scr=self.scr, env=PREFER_NATIVE)
        wine_session.wait_until(lambda: any(w["visible"] for w in wine_windows.windows(SAVER_CLASS)), what="the settings dialog")
        self.assertEqual(self.loads(), [], "the settings dialog loaded the winmm.dll beside it")
        dialog.kill()


if __name__ == "__main__":
    wine_test.main()
