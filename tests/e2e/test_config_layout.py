"""The settings dialog of the real .scr as the user sees it: its frame, every control where the layout
puts it, the pictures it shows, and a screenshot of each page (build/screens/config_*.png)."""

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import prefix_files, screenshots, wine_test, x_input

# Window and control styles (winuser.h, commctrl.h).
WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_BORDER = 0x00800000
WS_TABSTOP = 0x00010000
WS_VSCROLL = 0x00200000
WS_EX_DLGMODALFRAME = 0x00000001
WS_EX_CLIENTEDGE = 0x00000200
ES_CENTER, ES_MULTILINE, ES_READONLY = 0x0001, 0x0004, 0x0800
CBS_DROPDOWNLIST = 0x0003
TCS_MULTILINE = 0x0200

# name: (style bits it has, style bits it has not)
STYLES = {
    "PageControl1": (TCS_MULTILINE | WS_TABSTOP, 0),
    "comboEffekt": (CBS_DROPDOWNLIST | WS_TABSTOP, 0),
    "Memo1": (ES_MULTILINE | ES_CENTER | ES_READONLY, WS_BORDER | WS_TABSTOP | WS_VSCROLL),
    "StaticText1": (0, WS_TABSTOP),
    "StaticText5": (0, WS_TABSTOP),
    "Button1": (WS_TABSTOP, 0),
    "Button9": (WS_TABSTOP, 0),
    "Button10": (WS_TABSTOP, 0),
}

# name: (parent, (left, top, width, height) in the parent's client area, caption)
LAYOUT = {
    "PageControl1": (None, (5, 5, 502, 354), ""),
    "GroupBox4": ("t1", (4, 3, 485, 54), " Transition  "),
    "comboEffekt": ("GroupBox4", (10, 20, 447, 21), None),
    "GroupBox10": ("t1", (4, 60, 485, 261), " Info  "),
    "Image1": ("GroupBox10", (12, 14, 445, 241), None),
    "Image2": ("t2", (4, 8, 486, 313), None),
    "Image3": ("t2", (8, 16, 289, 65), None),
    "Image4": ("t2", (8, 80, 289, 65), None),
    "Image5": ("t2", (8, 144, 289, 65), None),
    "Image6": ("t2", (8, 208, 289, 65), None),
    "Image7": ("t2", (8, 272, 289, 22), None),
    "Image8": ("t2", (8, 294, 289, 22), None),
    "Image9": ("t2", (296, 16, 193, 305), None),
    "AboutShape4": ("t3", (4, 8, 486, 310), None),
    "Memo1": ("t3", (6, 32, 323, 273), None),
    "Image10": ("t3", (344, 100, 100, 100), None),
    "StaticText1": ("t3", (124, 201, 89, 17), "Quillmarsh"),
    "StaticText5": ("t3", (124, 240, 89, 17), "Quillmarsh"),
    "Button1": ("t3", (344, 229, 100, 25), "Donate..."),
    "Image14": ("t4", (4, 8, 486, 313), None),
    "Image13": ("t4", (16, 14, 465, 137), None),
    "Image12": ("t4", (16, 176, 217, 137), None),
    "Image11": ("t4", (256, 176, 225, 137), None),
    "Panel1": (None, (0, 360, 513, 41), None),
    "Button9": ("Panel1", (332, 8, 83, 25), "OK"),
    "Button10": ("Panel1", (424, 8, 83, 25), "Abbrechen"),
}

LABELS = [
    "Box in", "Box out", "Circle in", "Circle out", "Wipe up", "Wipe down", "Wipe right", "Wipe left",
    "Vertical blinds", "Horizontal blinds", "Checkerboard across", "Checkerboard down", "Random dissolve",
    "Split vertical in", "Split vertical out", "Split horizontal in", "Split horizontal out", "Strips left down",
    "Strips left up", "Strips right down", "Strips right up", "Random bars horizontal", "Random bars vertical",
    "Fade", "Random",
]

ABOUT_LINES = [
    "N a m e", "Quillmarsh - Duskmeadow", "",
    "V e r s i o n", "1.0.0", "",
    "R e l e a s e", "16 December 2026", "",
    "T y p e", "Freeware", "",
    "F o t o s", "KDE, MATE", "",
    "C o d i n g ,   D e s i g n", "Quillmarsh", "",
    "C o p y r i g h t", "\u00a9 2026 Quillmarsh, photos \u00a9 their authors",
]

# (page, control, resource kind, resource number)
PICTURES = [
    ("Options", "Image1", "RCDATA", 105),
    ("Links", "Image2", "RCDATA", 106),
    ("About", "Image10", "BITMAP", 108),
    ("Tips", "Image14", "RCDATA", 107),
]

BLUE = (0, 0, 255)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)


class LayoutTest(cs.SettingsClearedTestCase):
    def setUp(self):
        super().setUp()
        self.saver = self.start_saver()
        self.dialog = cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)

    def tearDown(self):
        cs.click_control(cs.wait_for_dialog(), "Button10")
        self.assertEqual(self.saver.wait(), 0)
        super().tearDown()

    def test_frame_is_a_fixed_dialog_without_system_menu_centred_on_the_screen(self):
        window = self.dialog.window
        self.assertEqual(window["style"] & WS_CAPTION, WS_CAPTION)
        self.assertFalse(window["style"] & WS_SYSMENU, "no system menu, no close box")
        self.assertTrue(window["exstyle"] & WS_EX_DLGMODALFRAME)
        self.assertEqual(window["client"][2:], [513, 401])
        left, top, width, height = window["screen"]
        shot = screenshots.screenshot()
        self.assertLessEqual(abs((left + width / 2) - shot.width / 2), 1)
        self.assertLessEqual(abs((top + height / 2) - shot.height / 2), 1)

    def test_every_control_is_where_the_layout_puts_it(self):
        controls = self.dialog.controls
        for name, (parent, place, caption) in LAYOUT.items():
            with self.subTest(control=name):
                self.assertIn(name, controls)
                self.assertEqual(controls[name]["parent"], parent)
                self.assertEqual(controls[name]["place"], list(place))
                if caption is not None:
                    self.assertEqual(controls[name]["text"], caption)
        tabs = controls["PageControl1"]
        for number in range(1, 5):
            with self.subTest(page=f"t{number}"):
                self.assertEqual(controls[f"t{number}"]["parent"], "PageControl1")
                self.assertEqual(controls[f"t{number}"]["place"], tabs["display"], "the page area of the tabs")
        self.assertEqual(len(tabs["tabs"]), 4)
        for name, (having, lacking) in STYLES.items():
            with self.subTest(style=name):
                self.assertEqual(controls[name]["style"] & having, having)
                self.assertEqual(controls[name]["style"] & lacking, 0)
        self.assertFalse(controls["Memo1"]["exstyle"] & WS_EX_CLIENTEDGE, "no border")
        self.assertTrue(controls["Button9"]["default"], "OK is the default button")
        self.assertFalse(controls["Button10"]["default"])

    def test_the_list_holds_the_transitions_and_shows_twenty_rows(self):
        combo = self.dialog.controls["comboEffekt"]
        self.assertEqual(combo["items"], LABELS)
        self.assertEqual(combo["selection"], 23, "Fade when nothing is stored")
        self.assertEqual(combo["min_visible"], 20)

        options = cs.show_page(self.dialog, "Options")
        cs.click_control(options, "comboEffekt")
        dropped = cs.wait_for_dialog(lambda d: d.controls["comboEffekt"]["dropped"], what="the open list")
        shot = screenshots.screenshot()
        cs.save_region(shot, dropped.window["screen"], "config_options_list")
        left, top, width, height = dropped.controls["comboEffekt"]["screen"]
        row = dropped.controls["comboEffekt"]["item_height"]
        # Down the list's right side, left of its scroll bar, there is list background on all 20 rows
        # (the selected row is drawn highlighted) and none below them.
        x = left + width - 30
        rows = [shot.pixel(x, top + height + 1 + row * i + row // 2) for i in range(20)]
        self.assertGreaterEqual(sum(pixel == WHITE for pixel in rows), 19, rows)
        self.assertNotEqual(shot.pixel(x, top + height + 1 + row * 20 + row), WHITE, "the list ends after 20 rows")
        x_input.key("Escape")
        cs.wait_for_dialog(lambda d: not d.controls["comboEffekt"]["dropped"], what="the list closed")

    def test_each_page_shows_its_pictures_and_is_saved_as_a_screenshot(self):
        with prefix_files.scratch_dir() as folder:
            for page, control, kind, number in PICTURES:
                with self.subTest(page=page):
                    dialog = cs.show_page(cs.wait_for_dialog(), page)
                    x_input.mouse_move_to(5, 5)  # no hover state in the shot
                    shot = screenshots.screenshot()
                    cs.save_region(shot, dialog.window["screen"], f"config_{page.lower()}")
                    width, height, expected = cs.resource_rgb(kind, number, folder)
                    screen = dialog.controls[control]["screen"]
                    self.assertEqual(screen[2:], [width, height])
                    self.assertLess(cs.mean_difference(cs.region(shot, screen), expected), 2.0,
                                    f"{control} shows resource {number} unchanged")

    def test_about_page_text_frame_and_links(self):
        dialog = cs.show_page(self.dialog, "About")
        memo = dialog.controls["Memo1"]
        self.assertEqual(memo["text"].split("\r\n"), ABOUT_LINES)
        x_input.mouse_move_to(5, 5)
        shot = screenshots.screenshot()

        # Lines 13 pixels high: text in the rows of the headings and values, none in the empty lines.
        left, top, width, _ = memo["screen"]
        for line, text in enumerate(ABOUT_LINES):
            if line in (13, 16):
                continue  # under the link texts
            dark = sum(1 for y in range(top + 13 * line, top + 13 * line + 13)
                       for x in range(left, left + width) if sum(shot.pixel(x, y)) < 3 * 128)
            with self.subTest(line=line):
                if text:
                    self.assertGreater(dark, 10, f"line {line} {text!r} shows")
                else:
                    self.assertEqual(dark, 0, f"line {line} is empty")

        for name in ("StaticText1", "StaticText5"):
            with self.subTest(link=name):
                pixels = cs.region(shot, dialog.controls[name]["screen"])
                colours = {tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3)}
                self.assertEqual(colours, {BLUE, WHITE}, "blue link text on white, nothing of the line below")

        frame_left, frame_top, frame_width, frame_height = dialog.controls["AboutShape4"]["screen"]
        for x, y in ((frame_left + 50, frame_top), (frame_left, frame_top + 50),
                     (frame_left + frame_width - 1, frame_top + 200), (frame_left + 400, frame_top + frame_height - 1)):
            self.assertEqual(shot.pixel(x, y), GREY, f"grey frame at {x},{y}")
        self.assertEqual(shot.pixel(frame_left + 2, frame_top + 2), WHITE, "white inside the frame")


if __name__ == "__main__":
    wine_test.main()
