"""A user whose name the system's code page cannot write: the temporary folder is "...\\Temp\\写真" and
the navigation sound "...\\张伟 click.wav" (expandable). The show plays its photographs with its files in
that folder and deletes them there, and the sound path comes back character for character and type
for type: after a run, and after a killed run that the next start repairs. The About page's "©" is
right under every code page.

Each run is made twice: with the shipped saver, whose manifest asks for the UTF-8 code page (Windows
10 1903 and later, and Wine 8, give it that), and with a copy whose manifest lacks that element, as
Windows 7 and 8.1 ignore it: that copy runs in the code page of its locale, Western (1252) unless
LC_ALL names another. (Wine 8 takes a program's code page from its locale or from the manifest; the
registry's Nls\\CodePage values are not honoured.)"""

import os
import shutil
import time

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import prefix_files, registry, screenshots, wine_processes, wine_session, wine_test, x_input
from duskmeadow_e2e.clean_end import CleanEndTestCase
from duskmeadow_e2e.saver import SOUND_KEY, TRANSITIONS_KEY, TRANSITIONS_VALUE, SEEDED_TRANSITIONS, MARKER

ENVIRONMENT_KEY = "Environment"
FOLDER = "\u5199\u771f"  # 写真
SOUND = registry.RegValue.string("C:\\users\\Public\\Music\\\u5f20\u4f1f click.wav", registry.REG_EXPAND_SZ)  # 张伟
BRIGHT = 0.5
UTF8_ELEMENT = b'<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>'


def without_utf8_code_page(scr, folder):
    """A copy of the saver whose manifest asks for no code page (an XML comment of the same length
    takes the element's place)."""
    with open(scr, "rb") as f:
        data = f.read()
    if data.count(UTF8_ELEMENT) != 1:
        raise wine_session.HarnessError("the saver's manifest does not ask for the UTF-8 code page")
    comment = b"<!--" + b" " * (len(UTF8_ELEMENT) - 7) + b"-->"
    copy = os.path.join(folder, "DuskmeadowOlderWindows.scr")
    with open(copy, "wb") as f:
        f.write(data.replace(UTF8_ELEMENT, comment))
    return copy


class NamesOutsideTheCodePage(CleanEndTestCase):

    def setUp(self):
        super().setUp()
        self._restore.enter_context(registry.registry_restored((ENVIRONMENT_KEY, "TMP"), (ENVIRONMENT_KEY, "TEMP")))
        plain = wine_processes.probe("temp-path")["path"].rstrip("\\")
        self.folder = plain + "\\" + FOLDER
        os.makedirs(self.env.unix_path(self.folder), exist_ok=True)
        self.addCleanup(shutil.rmtree, self.env.unix_path(self.folder), True)
        for name in ("TMP", "TEMP"):
            registry.reg_set(ENVIRONMENT_KEY, name, registry.RegValue.string(self.folder))
        self.temp_dir = prefix_files.temp_dir()
        registry.reg_set(SOUND_KEY, "", SOUND)
        scratch = self._restore.enter_context(prefix_files.scratch_dir())
        self.savers = {"shipped": self.env.scr, "older Windows": without_utf8_code_page(self.env.scr, scratch)}

    def assert_settings_as_seeded(self):
        self.assertEqual(registry.reg_get(SOUND_KEY, ""), SOUND, "navigation sound, byte for byte and its type")
        self.assertEqual(registry.reg_get(TRANSITIONS_KEY, TRANSITIONS_VALUE), SEEDED_TRANSITIONS, "Page_Transitions")

    def assert_sound_silenced(self):
        self.assertEqual(registry.reg_get(SOUND_KEY, ""), registry.RegValue.string(SOUND.text() + MARKER, registry.REG_EXPAND_SZ))

    def photo_on_screen(self, name):
        width, height = self.screen
        middle = (width // 3, height // 4, 2 * width // 3, 3 * height // 4)

        def shown():
            time.sleep(0.2)
            shot = screenshots.screenshot()
            return shot if shot.region_stats(*middle, step=8)[1] > BRIGHT else None
        wine_session.wait_until(shown, timeout=10, interval=0, what="the photograph on screen").save(name)

    def test_the_temp_folder_as_the_user_has_it(self):
        self.assertEqual(wine_processes.probe("temp-path")["path"], self.folder + "\\", "a program gets the folder")
        self.assertTrue(self.temp_dir.rstrip("/").endswith("/" + FOLDER), self.temp_dir)

    def test_the_show_plays_in_the_folder_and_gives_the_sound_back(self):
        for kind, scr in self.savers.items():
            with self.subTest(saver=kind):
                before = self.temp_files()
                process, _ = self.start_running_saver(scr=scr)
                files = self.wait_for_slide_files(before)
                self.assertEqual(sorted(os.path.splitext(n)[1] for n in files), [".htm", ".jpg"])
                self.assert_sound_silenced()
                self.photo_on_screen(f"names_outside_code_page_{kind.replace(' ', '_')}")
                self.assertEqual(cs.message_boxes(), [], "an error box")
                x_input.key("a")
                self.assert_run_ended_cleanly(process, before)

    # The preview and the repair with the copy as older Windows run it, the harder case: there every
    # character outside the Western code page has to go through the wide calls.
    def test_the_preview_plays_in_the_folder_without_an_error(self):
        for kind, scr in [("older Windows", self.savers["older Windows"])]:
            with self.subTest(saver=kind):
                before = self.temp_files()
                host, host_window = self.start_answering_helper(self.env.program("dusk_preview_host.exe"),
                                                                ["160", "120"])
                process = self.start_saver("/p", host_window, scr=scr)
                self.wait_for_slide_files(before)
                self.assertEqual(cs.message_boxes(), [], "an error box")
                host.send("destroy")
                self.assertEqual(host.readline(), "destroyed")
                self.assert_run_ended_cleanly(process, before)

    def test_a_killed_run_is_repaired_to_the_exact_sound_path(self):
        for kind, scr in [("older Windows", self.savers["older Windows"])]:
            with self.subTest(saver=kind):
                before = self.state()
                files_before = self.temp_files()
                process, _ = self.start_running_saver(scr=scr)
                files = self.wait_for_slide_files(files_before)
                self.kill(process)
                self.assert_sound_silenced()
                # The next start repairs what the record names, before it finds no preview window.
                self.assertEqual(self.start_saver("/p", "0", scr=scr).wait(), 1)
                for path in files.values():
                    self.assertFalse(os.path.exists(path), f"{path} of the killed run")
                self.assert_state_is(before, "after the repair")
                self.assert_settings_as_seeded()


class AboutTextUnderEveryCodePage(wine_test.WineTestCase):

    def test_the_copyright_sign_is_right(self):
        with prefix_files.scratch_dir() as scratch:
            older = without_utf8_code_page(self.env.scr, scratch)
            for scr, locale in ((self.env.scr, None), (older, None), (older, "ja_JP.UTF-8"),
                                (older, "th_TH.UTF-8"), (older, "zh_CN.UTF-8"), (older, "ko_KR.UTF-8")):
                with self.subTest(saver=os.path.basename(scr), locale=locale):
                    process = self.start_saver("/c", scr=scr, env={"LC_ALL": locale} if locale else None)
                    dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE and "Memo1" in d.controls)
                    lines = dialog.controls["Memo1"]["text"].split("\r\n")
                    copyright_line = lines[lines.index("C o p y r i g h t") + 1]
                    self.assertTrue(copyright_line.startswith("\u00a9 2026 "), repr(copyright_line))
                    self.assertEqual(copyright_line.count("\u00a9"), 2, repr(copyright_line))
                    process.kill()
                    wine_session.wait_until(lambda: not cs.dialogs(), what="the dialog gone")


if __name__ == "__main__":
    wine_test.main()
