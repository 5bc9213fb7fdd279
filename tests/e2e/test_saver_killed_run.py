"""A run that is killed (kill -9: no code of it runs any more) leaves the user's settings changed and
its files behind. The next start of the program repairs exactly what the killed run's record names:
a start of the dialog (closed at once) and a start of the saver. (Live and damaged records:
test_saver_run_records.py.)"""

import ntpath
import os

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import wine_test, wine_windows, x_input
from duskmeadow_e2e.clean_end import CleanEndTestCase, records, record_fields


class KilledRun(CleanEndTestCase):

    def kill_running_saver(self):
        """Starts /s, waits for its first slide and kills it; returns the files it left."""
        before = self.temp_files()
        process, _ = self.start_running_saver()
        files = self.wait_for_slide_files(before)
        (record,) = records().values()
        self.assertEqual(sorted(ntpath.basename(record_fields(record)[k]).lower() for k in ("HtmlFile", "JpgFile")),
                         sorted(files), "the record names the run's two files")
        self.kill(process)
        # What the killed run leaves: the settings it changed, its files, its record and the system's
        # running flag.
        self.assert_settings_changed_for_the_run()
        self.assertTrue(wine_windows.saver_running_flag(), "the killed saver's running flag")
        for path in files.values():
            self.assertTrue(os.path.exists(path))
        return files

    def test_the_next_start_of_the_dialog_repairs_it(self):
        before = self.state()
        self.kill_running_saver()
        dialog_process = self.start_saver("/c")
        dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)
        # Repaired before the dialog showed.
        self.assert_state_is(before, "while the dialog is open")
        self.assertFalse(wine_windows.saver_running_flag(), "the running flag after the repair")
        cs.click_control(dialog, "Button10")
        self.assertEqual(dialog_process.wait(), 0)
        self.assert_state_is(before, "after the dialog")

    def test_the_next_start_of_the_saver_repairs_it(self):
        before = self.state()
        left = self.kill_running_saver()
        slides = self.temp_files()
        process, _ = self.start_running_saver()
        for name, path in left.items():
            self.assertFalse(os.path.exists(path), f"{name} of the killed run is still there")
        self.assertEqual(len(records()), 1, "only the new run's record")
        self.wait_for_slide_files({k: v for k, v in slides.items() if k not in left})
        x_input.key("a")
        self.assertEqual(process.wait(), 0)
        self.assert_state_is(before, "after the second run")


if __name__ == "__main__":
    wine_test.main()
