"""Run records the next start must not repair: a saver and a preview running at the same time, one
killed, the other's record left alone; and damaged records, removed without touching anything else."""

import os

from duskmeadow_e2e import registry, wine_processes, wine_session, wine_test, x_input
from duskmeadow_e2e.clean_end import CleanEndTestCase, records, record_fields
from duskmeadow_e2e.saver import MARKER, SETTINGS_KEY, SOUND_KEY, TRANSITIONS_KEY, TRANSITIONS_VALUE


class RunRecords(CleanEndTestCase):

    def test_a_saver_and_a_preview_together_one_killed_the_other_left_alone(self):
        before = self.state()
        host, host_window = self.start_answering_helper(self.env.program("dusk_preview_host.exe"), ["152", "112"])
        files_before = self.temp_files()
        preview = self.start_saver("/p", host_window)
        wine_session.wait_until(lambda: self.new_temp_files(files_before), what="the preview's page file")
        (preview_record,) = records()
        saver, _ = self.start_running_saver()
        (saver_record,) = [name for name in records() if name != preview_record]
        # Both of the saver's files exist once its first slide is written.
        saver_files = [self.env.unix_path(record_fields(records()[saver_record]).get(k, "C:\\none"))
                       for k in ("HtmlFile", "JpgFile")]
        wine_session.wait_until(lambda: all(os.path.exists(p) for p in saver_files), what="the saver's first slide")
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
        self.assertEqual(registry.reg_get(TRANSITIONS_KEY, TRANSITIONS_VALUE), registry.RegValue.dword(0),
                         "the killed preview's change is undone")
        self.assertTrue(saver.running(), "the saver still runs")

        x_input.key("a")
        self.assertEqual(saver.wait(), 0)
        host.send("destroy")
        self.assertEqual(host.readline(), "destroyed")
        self.assert_state_is(before, "after both runs")

    def test_a_damaged_record_is_removed_and_nothing_else_touched(self):
        # Settings that a wrongful repair would change, and files a damaged record names.
        registry.reg_set(SOUND_KEY, "", registry.RegValue.string(r"C:\Media\click.wav" + MARKER))
        registry.reg_set(TRANSITIONS_KEY, TRANSITIONS_VALUE, registry.RegValue.dword(1))
        folder = wine_processes.probe("temp-path")["path"]
        names = ["insD1.htm", "insD2.jpg"]
        for name in names:
            with open(os.path.join(self.temp_dir, name), "w") as file:
                file.write("x")
            self.addCleanup(lambda n=name: os.path.exists(os.path.join(self.temp_dir, n)) and
                            os.remove(os.path.join(self.temp_dir, n)))
        good_text = f"TransitionsWereOff=1\nSoundMuted=1\nHtmlFile={folder}{names[0]}\nJpgFile={folder}{names[1]}"
        damaged = {
            "Run 0000D001-0123456789ABCDEF": registry.RegValue.dword(1),                              # wrong type
            "Run 0000D002-0123456789ABCDEF": registry.RegValue.string("TransitionsWereOff=1\nSound"),  # bad data
            "Run 0000D003-0123456789ABCDEF": registry.RegValue.string(                                 # names no photo
                good_text.replace(names[1], "..\\" + names[1])),
            "Run 0000D004-0123456789ABCDEF": registry.RegValue.string(good_text, registry.REG_EXPAND_SZ),
            "Run D005": registry.RegValue.string(good_text),                                           # no identity
        }
        for name, value in damaged.items():
            registry.reg_set(SETTINGS_KEY, name, value)
        before = self.state()
        self.assertEqual(self.start_saver("/p", "0").wait(), 1)
        after = self.state()
        self.assertEqual(records(), {})
        for name in damaged:
            del before.settings[name]
        self.assertEqual(before.differences(after), [])


if __name__ == "__main__":
    wine_test.main()
