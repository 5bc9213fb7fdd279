"""The settings dialog at 144 dots per inch: the whole layout 1.5 times as large, every control
rectangle scaled from the stored 96 DPI layout, and the pictures drawn at the new size by the program
itself, crisp (build/screens/config_144dpi_*.png). Wine takes the DPI (LogPixels) when its server
starts, so scripts/test runs these tests in a session of their own at 144 (DUSK_DPI)."""

import os
import subprocess

from duskmeadow_e2e import config as cs
from duskmeadow_e2e import prefix_files, screenshots, wine_test, x_input
import test_config_layout as stored


def scaled(length, dpi):
    """A stored length at `dpi`, rounded as MulDiv rounds (halves away from zero)."""
    return (length * dpi + 48) // 96


def scaled_place(place, dpi):
    left, top, width, height = place
    return [scaled(left, dpi), scaled(top, dpi), scaled(left + width, dpi) - scaled(left, dpi),
            scaled(top + height, dpi) - scaled(top, dpi)]


class DialogAt144Dpi(cs.SettingsClearedTestCase):
    def setUp(self):
        super().setUp()
        if os.environ.get("DUSK_DPI") != "144":
            self.skipTest("needs a Wine session at 144 DPI (scripts/test runs one, DUSK_DPI=144)")

    def open_dialog(self):
        saver = self.start_saver()
        return saver, cs.wait_for_dialog(lambda d: d.caption == cs.TITLE)

    def close_dialog(self, saver):
        cs.click_control(cs.wait_for_dialog(), "Button10")
        self.assertEqual(saver.wait(), 0)

    def test_every_control_rectangle_scales_by_one_and_a_half(self):
        saver, dialog = self.open_dialog()
        self.assertEqual(dialog.window["client"][2:], [770, 602])
        controls = dialog.controls
        for name, (parent, place, caption) in stored.LAYOUT.items():
            with self.subTest(control=name):
                self.assertEqual(controls[name]["parent"], parent)
                expected = scaled_place(place, 144)
                if name in ("StaticText1", "StaticText5"):
                    # Over their line of the About text, which the font's line height places.
                    actual = controls[name]["place"]
                    self.assertEqual([actual[0]] + actual[2:], [expected[0]] + expected[2:])
                    memo = controls["Memo1"]["place"]
                    self.assertTrue(memo[1] <= actual[1] <= memo[1] + memo[3] - actual[3], actual)
                else:
                    self.assertEqual(controls[name]["place"], expected)
        for number in range(1, 5):
            self.assertEqual(controls[f"t{number}"]["place"], controls["PageControl1"]["display"])
        shot = screenshots.screenshot()
        cs.save_region(shot, dialog.window["screen"], "config_144dpi_tips")
        for page in ("Options", "Links", "About"):
            dialog = cs.show_page(cs.wait_for_dialog(), page)
            x_input.mouse_move_to(5, 5)
            cs.save_region(screenshots.screenshot(), dialog.window["screen"], f"config_144dpi_{page.lower()}")
        self.close_dialog(saver)

    def test_pictures_are_drawn_at_the_new_size_not_stretched(self):
        saver, dialog = self.open_dialog()
        with prefix_files.scratch_dir() as folder:
            for page, control, kind, number in stored.PICTURES:
                with self.subTest(page=page):
                    dialog = cs.show_page(cs.wait_for_dialog(), page)
                    x_input.mouse_move_to(5, 5)
                    shot = screenshots.screenshot()
                    width, height, _ = cs.resource_rgb(kind, number, folder)
                    screen = dialog.controls[control]["screen"]
                    self.assertEqual(screen[2:], [scaled(width, 144), scaled(height, 144)])
                    shown = cs.region(shot, screen)
                    # A good resampler's picture of the same size, and the blocky one of plain stretching.
                    source = f"{folder}/resource-{number}.{'bmp' if kind == 'BITMAP' else 'jpg'}"
                    smooth, blocky = (subprocess.run(
                        ["convert", source, "-filter", name, "-resize", f"{screen[2]}x{screen[3]}!", "-depth", "8",
                         "rgb:-"], capture_output=True, check=True).stdout for name in ("Catrom", "Point"))
                    to_smooth, to_blocky = cs.mean_difference(shown, smooth), cs.mean_difference(shown, blocky)
                    self.assertLess(to_smooth, 3.0, f"{control}: {to_smooth:.2f} from a bicubic resize")
                    self.assertLess(to_smooth, to_blocky, f"{control} looks stretched ({to_blocky:.2f})")
        self.close_dialog(saver)


if __name__ == "__main__":
    wine_test.main()
