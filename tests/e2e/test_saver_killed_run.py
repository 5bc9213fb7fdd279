"""A run that is killed (kill -9: no code of it runs any more) leaves the user's settings changed and
its files behind. The next start of the program, in any mode, repairs exactly what the killed run's
record names, and leaves a live run's record alone. A damaged record is removed and nothing else
touched."""

import ntpath
import os

import config_support as cs
import harness as h
from clean_end_support import CleanEndTestCase, records, record_fields
from saver_support import MARKER, SETTINGS_KEY, SOUND_KEY, TRANSITIONS_KEY, TRANSITIONS_VALUE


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
        # What the killed run leaves: the Part's changes, its files and its record.
        self.assert_settings_changed_for_the_run()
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
        h.key("a")
        self.assertEqual(process.wait(), 0)
        self.assert_state_is(before, "after the second run")

    def test_a_saver_and_a_preview_together_one_killed_the_other_left_alone(self):
        before = self.state()
        host = self.start(self.env.program("dusk_preview_host.exe"), ["152", "112"], stdin=True, capture_stdout=True)
        host_window = host.readline()
        files_before = self.temp_files()
        preview = self.start_saver("/p", host_window)
        h.wait_until(lambda: self.new_temp_files(files_before), what="the preview's page file")
        (preview_record,) = records()
        saver, _ = self.start_running_saver()
        (saver_record,) = [name for name in records() if name != preview_record]
        # Both of the saver's files exist once its first slide is written.
        saver_files = [self.env.unix_path(record_fields(records()[saver_record]).get(k, "C:\\none"))
                       for k in ("HtmlFile", "JpgFile")]
        h.wait_until(lambda: all(os.path.exists(p) for p in saver_files), what="the saver's first slide")
        saver_record_value = records()[saver_record]
        # The preview came first: it found transitions off and the sound unmarked; the saver did not.
        self.assertEqual(record_fields(records()[preview_record])["TransitionsWereOff"], "1")
        self.assertEqual(record_fields(saver_record_value)["TransitionsWereOff"], "0")

        self.kill(preview)
        # A start that shows nothing (a preview without a window) repairs the killed preview only.
        self.assertEqual(self.start_saver("/p", "0").wait(), 1)
        self.assertEqual(records(), {saver_record: saver_record_value}, "the live saver's record is untouched")
        for path in saver_files:
            self.assertTrue(os.path.exists(path), "the live saver's files are untouched")
        self.assertEqual(h.reg_get(TRANSITIONS_KEY, TRANSITIONS_VALUE), h.RegValue.dword(0),
                         "the killed preview's change is undone")
        self.assertTrue(saver.running(), "the saver still runs")

        h.key("a")
        self.assertEqual(saver.wait(), 0)
        host.send("destroy")
        self.assertEqual(host.readline(), "destroyed")
        self.assert_state_is(before, "after both runs")

    def test_a_damaged_record_is_removed_and_nothing_else_touched(self):
        # Settings that a wrongful repair would change, and files a damaged record names.
        h.reg_set(SOUND_KEY, "", h.RegValue.string(r"C:\Media\click.wav" + MARKER))
        h.reg_set(TRANSITIONS_KEY, TRANSITIONS_VALUE, h.RegValue.dword(1))
        folder = h.probe("temp-path")["path"]
        names = ["insD1.htm", "insD2.jpg"]
        for name in names:
            with open(os.path.join(self.temp_dir, name), "w") as file:
                file.write("x")
            self.addCleanup(lambda n=name: os.path.exists(os.path.join(self.temp_dir, n)) and
                            os.remove(os.path.join(self.temp_dir, n)))
        good_text = f"TransitionsWereOff=1\nSoundMuted=1\nHtmlFile={folder}{names[0]}\nJpgFile={folder}{names[1]}"
        damaged = {
            "Run 0000D001-0123456789ABCDEF": h.RegValue.dword(1),                              # wrong type
            "Run 0000D002-0123456789ABCDEF": h.RegValue.string("TransitionsWereOff=1\nSound"),  # bad data
            "Run 0000D003-0123456789ABCDEF": h.RegValue.string(                                 # names no photo
                good_text.replace(names[1], "..\\" + names[1])),
            "Run 0000D004-0123456789ABCDEF": h.RegValue(h.REG_EXPAND_SZ, good_text.encode() + b"\0"),
            "Run D005": h.RegValue.string(good_text),                                           # no identity
        }
        for name, value in damaged.items():
            h.reg_set(SETTINGS_KEY, name, value)
        before = self.state()
        self.assertEqual(self.start_saver("/p", "0").wait(), 1)
        after = self.state()
        self.assertEqual(records(), {})
        for name in damaged:
            del before.settings[name]
        self.assertEqual(before.differences(after), [])


if __name__ == "__main__":
    h.main()
