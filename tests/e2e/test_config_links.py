"""Every link of the settings dialog, clicked with the mouse in the real .scr, reaches the shell with its
address. No browser and no network: for the test the shell's command for http and https addresses is
a recorder that writes the address down; the prefix gets its own command back afterwards."""

import contextlib
import os

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import prefix_files, wine_processes, wine_session, wine_test, x_input

HOME_A = "https://www.quillmarsh.example/"
HOME_B = "https://photos.quillmarsh.example/"

# (page, control, the address it opens)
LINKS = [
    ("Options", "Image1", "https://photos.quillmarsh.example/duskmeadow/"),
    ("Links", "Image3", HOME_B),
    ("Links", "Image4", HOME_A),
    ("Links", "Image5", "https://www.meadowlight.example/"),
    ("Links", "Image9", "https://www.meadowlight.example/"),
    ("Links", "Image6", "https://www.marshnotes.example/"),
    ("Links", "Image7", "https://photos.quillmarsh.example/wallpapers/"),
    ("Links", "Image8", "https://photos.quillmarsh.example/calendars/"),
    ("About", "StaticText5", HOME_A),
    ("About", "Image10", HOME_A),
    ("About", "StaticText1", "https://www.duskfields.example/"),
    ("About", "Button1", "https://www.quillmarsh.example/donate/"),
    ("Tips", "Image13", "https://www.quillmarsh.example/tidepool/"),
    ("Tips", "Image12", "https://www.quillmarsh.example/gallery/autumn/"),
    ("Tips", "Image11", "https://www.quillmarsh.example/gallery/winter/"),
]


def url_command(protocol, replacement=None):
    return wine_processes.probe("url-command", protocol, *([replacement] if replacement is not None else []))


@contextlib.contextmanager
def addresses_recorded_in(log):
    """The shell hands http and https addresses to the recorder for the duration."""
    env = wine_session.environment()
    command = f'"{env.windows_path(env.program("config_link_recorder.exe"))}" "{env.windows_path(log)}" "%1"'
    previous = {}
    try:
        for protocol in ("http", "https"):
            previous[protocol] = url_command(protocol, command)
        yield
    finally:
        for protocol, was in previous.items():
            url_command(protocol, was["command"] if was["existed"] else "-")


def recorded(log):
    try:
        with open(log, encoding="latin-1") as file:
            return file.read().splitlines()
    except FileNotFoundError:
        return []


class LinksTest(wine_test.WineTestCase):
    def test_every_link_opens_its_address(self):
        with cs.settings_restored(), prefix_files.scratch_dir() as folder:
            log = os.path.join(folder, "links.log")
            with addresses_recorded_in(log):
                saver = self.start_saver()
                dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)
                for count, (page, control, address) in enumerate(LINKS, start=1):
                    with self.subTest(control=control):
                        if dialog.page != page:
                            dialog = cs.show_page(dialog, page)
                        cs.click_control(dialog, control)
                        wine_session.wait_until(lambda: len(recorded(log)) >= count, what=f"{control}'s address")
                        self.assertEqual(recorded(log)[count - 1], address)
                self.assertEqual(len(recorded(log)), len(LINKS), "one opening a click")
                self.assertEqual(cs.message_boxes(), [])
                self.assertEqual(len(cs.dialogs()), 1, "links leave the dialog open")
                cs.click_control(cs.wait_for_dialog(), "Button10")
                self.assertEqual(saver.wait(), 0)
            self.assertNotIn("config_link_recorder", url_command("https")["command"], "the prefix's command is back")

    def test_enter_on_donate_opens_its_link(self):
        with cs.settings_restored(), prefix_files.scratch_dir() as folder:
            log = os.path.join(folder, "links.log")
            with addresses_recorded_in(log):
                saver = self.start_saver()
                dialog = cs.show_page(cs.wait_for_dialog(lambda d: d.caption == cs.TITLE), "About")
                x_input.key("Tab")  # from the tabs to the page's button
                cs.wait_for_dialog(lambda d: d.focus() == "Button1", what="the focus on Donate...")
                x_input.key("Return")
                wine_session.wait_until(lambda: recorded(log), what="Donate...'s address")
                donate = next(address for page, control, address in LINKS if control == "Button1")
                self.assertEqual(recorded(log), [donate])
                self.assertEqual(len(cs.dialogs()), 1, "the link leaves the dialog open")
                cs.click_control(cs.dialogs()[0], "Button10")
                self.assertEqual(saver.wait(), 0)


if __name__ == "__main__":
    wine_test.main()
