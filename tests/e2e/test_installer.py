"""The Windows installer made from the .scr under test, run silently under Wine as winget runs it: what
it changes in the registry and the system folder, what the uninstaller puts back, an upgrade over an
older version, a saver in use, the installed saver's dialog, and the signatures of a signed build.
In a Wine prefix of its own (duskmeadow_e2e.installer)."""

import math
import os
import shutil
import tempfile
import unittest

from duskmeadow_e2e import installer as s  # first: it chooses the Wine prefix
from duskmeadow_e2e import config as cs
from duskmeadow_e2e import wine_session, wine_test
from duskmeadow_e2e.signing import ThrowawayCertificate

OTHER_SAVER = r"C:\windows\system32\other.scr"
CHOSEN_SINCE = r"C:\windows\system32\chosen-since.scr"

session = s.Session()
work = None
scr = None           # the .scr under test
older_scr = None     # an older build: other bytes
installer = None
older_installer = None


def setUpModule():
    global work, scr, older_scr, installer, older_installer
    session.start()
    work = tempfile.mkdtemp(prefix="dusk-installer-")
    scr = wine_session.environment().scr
    older_scr = os.path.join(work, "older", "Duskmeadow.scr")
    os.makedirs(os.path.dirname(older_scr))
    shutil.copyfile(scr, older_scr)
    with open(older_scr, "ab") as file:
        file.write(b"an older build")
    installer = s.make_installer(scr, os.path.join(work, f"Duskmeadow-{s.VERSION}-setup.exe"))
    older_installer = s.make_installer(older_scr, os.path.join(work, "Duskmeadow-0.9.0-setup.exe"), version="0.9.0")


def tearDownModule():
    try:
        s.reset()
    finally:
        session.stop()
        if work:
            shutil.rmtree(work, ignore_errors=True)


def kib(path):
    return math.ceil(os.path.getsize(path) / 1024)


def installed_entry():
    """The uninstall entry an install of `installer` writes, as installed now."""
    location = r"C:\Program Files\Quillmarsh\Duskmeadow"
    return {
        "displayname": s.TITLE,
        "displayversion": s.VERSION,
        "publisher": "Quillmarsh",
        "displayicon": s.SAVER_PATH + ",0",
        "estimatedsize": kib(s.INSTALLED_SCR) + kib(os.path.join(s.INSTALL_DIR, "Uninstall.exe")),
        "installlocation": location,
        "uninstallstring": f'"{location}\\Uninstall.exe"',
        "quietuninstallstring": f'"{location}\\Uninstall.exe" /S',
        "nomodify": 1,
        "norepair": 1,
    }


def find_control(window, class_name, text):
    """The first control of that class and text among a window's descendants."""
    for child in window["children"]:
        if child["class"].lower() == class_name.lower() and child["text"] == text:
            return child
        found = find_control(child, class_name, text)
        if found:
            return found
    return None


def centre(control):
    left, top, width, height = control["screen"]
    return left + width // 2, top + height // 2


class InstallerTest(wine_test.WineTestCase):
    maxDiff = None

    def setUp(self):
        super().setUp()
        s.reset()

    def assert_installed(self, content):
        self.assertEqual(s.read(s.INSTALLED_SCR), content, "the saver in the 64-bit system folder")
        self.assertEqual(s.values(s.UNINSTALL_KEY), installed_entry())
        self.assertEqual(s.entries_named(s.TITLE), {s.UNINSTALL_KEY.lower()}, "one entry in Apps")

    def test_install_and_uninstall_change_what_they_say_and_put_back_the_saver_chosen_before(self):
        # (what the user had chosen before: value or None when absent, looking at the whole machine)
        for case, desktop, whole_machine in (
                ("another saver, off", {s.SAVER: OTHER_SAVER, s.ACTIVE: "0"}, True),
                ("another saver, on", {s.SAVER: OTHER_SAVER, s.ACTIVE: "1"}, False),
                ("no saver ever chosen", {s.SAVER: None, s.ACTIVE: None}, False)):
            with self.subTest(case=case):
                s.reset(desktop)
                registry_before, files_before = s.registry(whole_machine), s.files()

                self.assertEqual(s.install(installer), 0)
                self.assert_installed(s.read(scr))
                desktop_key, settings_key = s.DESKTOP_KEY.lower(), s.SETTINGS_KEY.lower()
                expected = {(s.UNINSTALL_KEY.lower(), None): (None, "")}
                expected.update({(s.UNINSTALL_KEY.lower(), name): (None, value)
                                 for name, value in installed_entry().items()})
                expected[(desktop_key, "scrnsave.exe")] = (desktop[s.SAVER], s.SAVER_PATH)
                if desktop[s.ACTIVE] != "1":
                    expected[(desktop_key, "screensaveactive")] = (desktop[s.ACTIVE], "1")
                previous = {"previousscreensaver": desktop[s.SAVER], "previousscreensaveactive": desktop[s.ACTIVE]}
                if any(previous.values()):
                    expected[(s.MAKER_KEY.lower(), None)] = (None, "")
                    expected[(settings_key, None)] = (None, "")
                    expected.update({(settings_key, name): (None, value) for name, value in previous.items() if value})
                self.assertEqual(s.changes(registry_before, s.registry(whole_machine)), expected)
                files = s.files()
                self.assertEqual(files["system32"] - files_before["system32"], {"duskmeadow.scr"})
                self.assertEqual(files_before["system32"] - files["system32"], set())
                self.assertEqual(files["program_files"] - files_before["program_files"],
                                 {"Quillmarsh", os.path.join("Quillmarsh", "Duskmeadow"),
                                  os.path.join("Quillmarsh", "Duskmeadow", "Uninstall.exe")})

                s.uninstall_quietly()
                self.assertEqual(s.changes(registry_before, s.registry(whole_machine)), {})
                self.assertEqual(s.files(), files_before)

    def test_uninstall_leaves_a_saver_chosen_since_and_removes_the_settings(self):
        s.set_desktop({s.SAVER: OTHER_SAVER, s.ACTIVE: "0"})
        self.assertEqual(s.install(installer), 0)
        # The user picks another saver in the display settings and changes a setting of this one.
        s.set_desktop({s.SAVER: CHOSEN_SINCE})
        s.wine("reg", "add", s.SETTINGS_KEY, "/v", "Effect", "/t", "REG_DWORD", "/d", "5", "/f")
        s.uninstall_quietly()
        self.assertEqual({name: value for name, value in s.values(s.DESKTOP_KEY).items()
                          if name in ("scrnsave.exe", "screensaveactive")},
                         {"scrnsave.exe": CHOSEN_SINCE, "screensaveactive": "1"})
        self.assertFalse(s.key_exists(s.MAKER_KEY), "the settings key (and the maker's, empty) removed")
        self.assertFalse(os.path.exists(s.INSTALLED_SCR))

    def test_uninstall_keeps_the_makers_key_when_it_holds_more(self):
        self.assertEqual(s.install(installer), 0)
        s.wine("reg", "add", s.MAKER_KEY + r"\Another Product", "/v", "Setting", "/d", "kept", "/f")
        s.uninstall_quietly()
        self.assertFalse(s.key_exists(s.SETTINGS_KEY))
        self.assertEqual(s.values(s.MAKER_KEY + r"\Another Product"), {"setting": "kept"})

    def test_an_install_over_an_older_version_upgrades_in_place_and_a_second_install_changes_nothing(self):
        s.set_desktop({s.SAVER: OTHER_SAVER, s.ACTIVE: "0"})
        registry_before, files_before = s.registry(), s.files()
        self.assertEqual(s.install(older_installer), 0)
        self.assertEqual(s.read(s.INSTALLED_SCR), s.read(older_scr))
        self.assertEqual(s.values(s.UNINSTALL_KEY)["displayversion"], "0.9.0")

        self.assertEqual(s.install(installer), 0)
        self.assert_installed(s.read(scr))
        # The saver chosen before the first install is still the one the uninstaller puts back.
        self.assertEqual(s.values(s.SETTINGS_KEY),
                         {"previousscreensaver": OTHER_SAVER, "previousscreensaveactive": "0"})
        self.assertEqual(s.files()["system32"] - files_before["system32"], {"duskmeadow.scr"}, "no file left over")
        upgraded = s.registry()

        self.assertEqual(s.install(installer), 0)
        self.assert_installed(s.read(scr))
        self.assertEqual(s.changes(upgraded, s.registry()), {})

        s.uninstall_quietly()
        self.assertEqual(s.changes(registry_before, s.registry()), {})
        self.assertEqual(s.files(), files_before)

    def test_the_installed_saver_runs_from_the_system_folder_and_its_dialog_saves_its_setting(self):
        self.assertEqual(s.install(installer), 0)
        saver = self.start(s.SAVER_PATH, ["/c"])
        dialog = cs.wait_for_dialog(lambda d: d.caption == s.TITLE)
        dialog = cs.choose_effect(cs.show_page(dialog, "Options"), 6)
        cs.click_control(dialog, "Button9")
        self.assertEqual(saver.wait(), 0)
        self.assertEqual(s.values(s.SETTINGS_KEY).get("effect"), 6)
        s.uninstall_quietly()
        self.assertFalse(s.key_exists(s.SETTINGS_KEY))

    def test_run_by_hand_it_ends_offering_the_screen_saver_settings(self):
        setup = self.start(installer)

        def finish_page():
            for window in cs.dump()["windows"]:
                box = find_control(window, "Button", "Open the screen saver settings")
                if window["visible"] and box and box["visible"]:
                    return window, box
            return None
        window, box = wine_session.wait_until(finish_page, timeout=s.TIMEOUT, interval=0.2, what="the finish page")
        self.assertTrue(box["checked"], "offered, and ticked")
        self.assertEqual(s.read(s.INSTALLED_SCR), s.read(scr))
        # Unticked here: the tests have no display settings to open.
        cs.click_at(centre(box))
        wine_session.wait_until(lambda: not finish_page()[1]["checked"], what="the box unticked")
        cs.click_at(centre(find_control(window, "Button", "&Finish")))
        self.assertEqual(setup.wait(timeout=s.TIMEOUT), 0)
        self.assertEqual(s.values(s.UNINSTALL_KEY), installed_entry())
        s.uninstall_quietly()

    def test_a_saver_in_use_is_replaced_at_once_and_removed_at_the_next_start(self):
        files_before = s.files()
        self.assertEqual(s.install(older_installer), 0)
        running = self.start(s.SAVER_PATH, ["/c"])
        cs.wait_for_dialog(lambda d: d.caption == s.TITLE)

        # Windows lets a running program's file be renamed but not replaced: the new file takes
        # the name, the old one waits for the next start under a name of its own.
        self.assertEqual(s.install(installer), 0)
        self.assert_installed(s.read(scr))
        left = s.files()["system32"] - files_before["system32"] - {"duskmeadow.scr"}
        self.assertEqual(len(left), 1, f"the old file, renamed: {left}")
        old = os.path.join(s.SYSTEM_DIR, left.pop())
        self.assertEqual(s.read(old), s.read(older_scr))
        self.assertIn(old.lower(), s.pending_operations())
        self.assertTrue(running.running())
        running.kill()
        s.restart()
        self.assertEqual(s.files()["system32"] - files_before["system32"], {"duskmeadow.scr"})

        # Uninstalled while it runs: the entry goes now, the file at the next start.
        running = self.start(s.SAVER_PATH, ["/c"])
        cs.wait_for_dialog(lambda d: d.caption == s.TITLE)
        s.uninstall_quietly()
        self.assertEqual(s.entries_named(s.TITLE), set())
        self.assertIn(s.INSTALLED_SCR.lower(), s.pending_operations())
        running.kill()
        s.restart()
        self.assertEqual(s.files(), files_before)

    def test_a_signed_build_signs_the_saver_the_uninstaller_and_the_installer(self):
        folder = tempfile.mkdtemp(prefix="dusk-signing-", dir=work)
        certificate = ThrowawayCertificate(folder)
        signed_scr = os.path.join(folder, "Duskmeadow.scr")
        shutil.copyfile(scr, signed_scr)
        s.sign([signed_scr], certificate.pkcs12_env())
        signed_installer = s.make_installer(signed_scr, os.path.join(folder, "setup.exe"),
                                            env=certificate.pkcs12_env())
        self.assertFalse(certificate.verify(scr)[0], "an unsigned file does not pass")

        self.assertEqual(s.install(signed_installer), 0)
        for name, path in (("installer", signed_installer), ("installed saver", s.INSTALLED_SCR),
                           ("uninstaller", os.path.join(s.INSTALL_DIR, "Uninstall.exe"))):
            with self.subTest(file=name):
                ok, report = certificate.verify(path)
                self.assertTrue(ok, report)
                self.assertIn("sha256", report.lower())
        # Without its signature the installed saver is the unsigned build, byte for byte.
        self.assertEqual(s.remove_signature(s.INSTALLED_SCR, os.path.join(folder, "stripped.scr")), s.read(scr))
        # A changed byte breaks the signature.
        tampered = os.path.join(folder, "tampered.scr")
        data = bytearray(s.read(signed_scr))
        data[len(data) // 2] ^= 1
        with open(tampered, "wb") as file:
            file.write(data)
        self.assertFalse(certificate.verify(tampered)[0])
        s.uninstall_quietly()


if __name__ == "__main__":
    unittest.main(verbosity=2)
