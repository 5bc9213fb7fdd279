"""A temporary folder in the long \\\\?\\ form (as a redirected or deep profile may give it): the show
writes its photo and page there and shows the photograph, since the photo lies in the folder the show
writes its own files to. The run still ends cleanly."""

import time

import harness as h
from saver_support import SaverTestCase

ENVIRONMENT_KEY = "Environment"
BRIGHT = 0.5  # the middle of the screen showing a photograph: at least half of it not near-black


class LongTempPath(SaverTestCase):

    def setUp(self):
        super().setUp()
        # Wine gives a program TMP and TEMP from the user's environment key, as Windows does.
        self._restore.enter_context(h.registry_restored((ENVIRONMENT_KEY, "TMP"), (ENVIRONMENT_KEY, "TEMP")))
        plain = h.probe("temp-path")["path"].rstrip("\\")
        self.long_form = "\\\\?\\" + plain
        for name in ("TMP", "TEMP"):
            h.reg_set(ENVIRONMENT_KEY, name, h.RegValue.string(self.long_form))

    def test_the_photograph_shows_from_a_temp_folder_in_long_form(self):
        self.assertEqual(h.probe("temp-path")["path"], self.long_form + "\\", "a program gets the long form")
        before = self.temp_files()
        process, _ = self.start_running_saver()
        run_files = h.wait_until(lambda: (lambda f: f if len(f) == 2 else None)(self.new_temp_files(before)),
                                 timeout=10, what="the photo and page files of the first slide")
        width, height = self.screen
        middle = (width // 3, height // 4, 2 * width // 3, 3 * height // 4)

        def photo_shown():
            time.sleep(0.2)
            shot = h.screenshot()
            return shot if shot.region_stats(*middle, step=8)[1] > BRIGHT else None
        shot = h.wait_until(photo_shown, timeout=10, interval=0, what="the photograph on screen")
        shot.save("saver_long_temp_path_photo")
        h.key("a")
        self.assert_run_ended_cleanly(process, run_files)


if __name__ == "__main__":
    h.main()
