"""A temporary folder in the long \\\\?\\ form (as a redirected or deep profile may give it): the show
writes its photo and page there and shows the photograph, since the photo lies in the folder the show
writes its own files to. The run still ends cleanly."""

import time

from duskmeadow_e2e import registry, screenshots, wine_processes, wine_session, wine_test, x_input
from duskmeadow_e2e.saver import SaverTestCase

ENVIRONMENT_KEY = "Environment"
BRIGHT = 0.5  # the middle of the screen showing a photograph: at least half of it not near-black


class LongTempPath(SaverTestCase):

    def setUp(self):
        super().setUp()
        # Wine gives a program TMP and TEMP from the user's environment key, as Windows does.
        self._restore.enter_context(registry.registry_restored((ENVIRONMENT_KEY, "TMP"), (ENVIRONMENT_KEY, "TEMP")))
        plain = wine_processes.probe("temp-path")["path"].rstrip("\\")
        self.long_form = "\\\\?\\" + plain
        for name in ("TMP", "TEMP"):
            registry.reg_set(ENVIRONMENT_KEY, name, registry.RegValue.string(self.long_form))

    def test_the_photograph_shows_from_a_temp_folder_in_long_form(self):
        self.assertEqual(wine_processes.probe("temp-path")["path"], self.long_form + "\\", "a program gets the long form")
        before = self.temp_files()
        process, _ = self.start_running_saver()
        wine_session.wait_until(lambda: len(self.new_temp_files(before)) == 2,
                     timeout=10, what="the photo and page files of the first slide")
        width, height = self.screen
        middle = (width // 3, height // 4, 2 * width // 3, 3 * height // 4)

        def photo_shown():
            time.sleep(0.2)
            shot = screenshots.screenshot()
            return shot if shot.region_stats(*middle, step=8)[1] > BRIGHT else None
        shot = wine_session.wait_until(photo_shown, timeout=10, interval=0, what="the photograph on screen")
        shot.save("saver_long_temp_path_photo")
        x_input.key("a")
        self.assert_run_ended_cleanly(process, before)


if __name__ == "__main__":
    wine_test.main()
