"""The settings dialog started by a host window, as the display settings start it: /c:<hwnd>, /c <hwnd>
and /c alone (the window in front). The host is disabled while the dialog is open, and enabled and
in front again after it closes."""

import os

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import prefix_files, wine_session, wine_test, wine_windows, x_input

WS_DISABLED = 0x08000000


def read_text(path):
    """The file's text without surrounding blanks; "" while it does not exist."""
    try:
        with open(path) as file:
            return file.read().strip()
    except FileNotFoundError:
        return ""


def host_state(hwnd):
    window = wine_windows.window(hwnd)
    return {"enabled": not window["style"] & WS_DISABLED, "foreground": window["foreground"]}


class HostTest(wine_test.WineTestCase):
    def setUp(self):
        super().setUp()
        self.settings = cs.settings_restored()
        self.settings.__enter__()
        self.addCleanup(self.settings.__exit__, None, None, None)

    def start_host(self):
        """The stand-in for the display settings; its window handle, once it is in front."""
        with prefix_files.scratch_dir() as folder:
            out = os.path.join(folder, "host.txt")
            self.start(self.env.program("config_host.exe"), [self.env.windows_path(out)])
            hwnd = int(wine_session.wait_until(lambda: read_text(out), what="the host window"))
        wine_session.wait_until(lambda: host_state(hwnd)["foreground"], what="the host in front")
        return hwnd

    def test_the_host_is_disabled_while_open_and_enabled_in_front_afterwards(self):
        # (how the handle is passed, the button that closes the dialog)
        for form, button in (("colon", "Button10"), ("separate", "Button9"), ("foreground", "Button10")):
            with self.subTest(form=form):
                host = self.start_host()
                args = {"colon": [f"/c:{host}"], "separate": ["/c", str(host)], "foreground": ["/c"]}[form]
                saver = self.start_saver(*args)
                dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)
                self.assertEqual(dialog.window["owner"], host)
                self.assertEqual(host_state(host), {"enabled": False, "foreground": False})

                cs.click_control(dialog, button)
                self.assertEqual(saver.wait(), 0)
                self.assertEqual(host_state(host), {"enabled": True, "foreground": True})

    def test_alt_f4_closes_without_saving_and_enables_the_host_again(self):
        cs.store(cs.EFFECT, 5)
        host = self.start_host()
        saver = self.start_saver(f"/c:{host}")
        dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)
        self.assertEqual(host_state(host), {"enabled": False, "foreground": False})
        dialog = cs.choose_effect(cs.show_page(dialog, "Options"), 6)
        x_input.key("alt+F4")
        self.assertEqual(saver.wait(), 0)
        self.assertEqual(cs.stored(cs.EFFECT), 5, "Alt+F4 does not save")
        self.assertEqual(host_state(host), {"enabled": True, "foreground": True})

    def test_a_handle_that_names_no_window_opens_the_dialog_without_owner(self):
        host = self.start_host()
        self.assertFalse(wine_windows.window(999999999)["exists"])
        saver = self.start_saver("/c:999999999")
        dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)
        owner = wine_windows.window(dialog.window["owner"])
        self.assertEqual(owner["pid"], dialog.window["process"], "owned by the program's own hidden window")
        self.assertTrue(host_state(host)["enabled"], "no other window is disabled")
        cs.click_control(dialog, "Button10")
        self.assertEqual(saver.wait(), 0)


if __name__ == "__main__":
    wine_test.main()
