"""The preview (/p <hwnd>) inside a host window of another process, as the display settings show it:
its shape, that it leaves the mouse alone, how it ends, and what a handle naming no window does.
Under Wine a cross-process child's drawing does not reach the screen, so this is proved by window
state, registry and files."""

from duskmeadow_e2e import registry, wine_processes, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e.saver import SaverTestCase, SAVER_CLASS, SETTINGS_KEY

WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL = (
    0x200, 0x201, 0x202, 0x204, 0x205, 0x20A)
MK_LBUTTON, MK_RBUTTON = 0x1, 0x2


class Preview(SaverTestCase):

    def start_host(self, width=152, height=112):
        return self.start_answering_helper(self.env.program("dusk_preview_host.exe"), [str(width), str(height)])

    def start_preview(self, host_window):
        before = self.temp_files()
        process = self.start_saver("/p", host_window)

        def saver_child():
            if not process.running():
                raise wine_session.HarnessError(f"the preview ended early with exit code {process.popen.returncode}")
            children = [c for c in wine_windows.window(host_window).get("children", []) if c["class"] == SAVER_CLASS]
            if not children or not self.new_temp_files(before):
                return None
            # The show writes its first page before the browser is placed: set up once that has a size.
            browsers = wine_windows.window(children[0]["hwnd"]).get("children", [])
            return children[0] if browsers and browsers[0]["clientWidth"] > 0 else None
        child = wine_session.wait_until(saver_child, what="the preview window inside the host")
        return process, child, before

    def test_is_a_child_of_the_host_sized_to_it_and_ends_when_the_host_destroys_it(self):
        host, host_window = self.start_host(200, 150)
        process, child, before = self.start_preview(host_window)

        self.assertEqual(child["style"], wine_windows.WS_CHILD | wine_windows.WS_VISIBLE, "exactly a visible child")
        self.assertEqual(child["parent"], host_window)
        self.assertEqual(child["rect"], wine_windows.window(host_window)["rect"], "covers the host window")
        self.assertEqual(child["thread"]["capture"], "0", "the preview leaves the mouse alone")
        browsers = wine_windows.window(child["hwnd"])["children"]
        self.assertEqual(len(browsers), 1, "the browser control inside the preview")
        self.assertGreaterEqual(browsers[0]["clientWidth"], 700, "the browser is at least 700 wide")
        self.assert_settings_changed_for_the_run()
        self.assertFalse(wine_windows.saver_running_flag(), "a preview is no running saver")
        # The input watch does not act in preview mode: moving the mouse over the preview and turning
        # the wheel there end nothing (the pointer starts at the screen's centre, off the preview).
        rect = child["rect"]
        x_input.mouse_move_to((rect["left"] + rect["right"]) // 2, (rect["top"] + rect["bottom"]) // 2)
        x_input.mouse_move_relative(40, 30)
        x_input.click(4)
        x_input.click(5)
        # Wine does not route the pointer's messages to another process's child, so the same messages
        # also go straight to the preview window and to the browser in it, after the pointer's travel.
        for hwnd in (child["hwnd"], browsers[0]["hwnd"]):
            for message, wparam in ((WM_MOUSEMOVE, 0), (WM_LBUTTONDOWN, MK_LBUTTON), (WM_LBUTTONUP, 0),
                                    (WM_RBUTTONDOWN, MK_RBUTTON), (WM_RBUTTONUP, 0), (WM_MOUSEWHEEL, 120 << 16)):
                self.assertTrue(wine_processes.probe("post", hwnd, message, wparam, 0)["posted"])
        self.assertTrue(self.still_running(process, child))

        host.send("destroy")
        self.assertEqual(host.readline(), "destroyed")
        self.assert_run_ended_cleanly(process, before)

    def test_a_key_that_reaches_it_closes_it(self):
        host, host_window = self.start_host()
        process, child, before = self.start_preview(host_window)
        host.send("focus")
        self.assertEqual(host.readline(), "focused " + child["hwnd"])
        x_input.key("a")
        self.assert_run_ended_cleanly(process, before)
        # The host's window is still there: the preview only closed itself.
        self.assertTrue(wine_windows.window(host_window)["exists"])

    def test_a_handle_that_names_no_window_ends_at_once_and_changes_nothing(self):
        host, host_window = self.start_host()
        host.send("destroy")
        self.assertEqual(host.readline(), "destroyed")
        settings_key_existed = registry.reg_key_exists(SETTINGS_KEY)
        for handle in ("0", host_window, "/p:0x7FFFFFF0"):
            with self.subTest(handle=handle):
                before = self.temp_files()
                args = [handle] if handle.startswith("/") else ["/p", handle]
                process = self.start_saver(*args)
                self.assertEqual(process.wait(), 1)
                self.assertEqual(self.new_temp_files(before), {})
                self.assert_settings_as_seeded()
                self.assertEqual(registry.reg_key_exists(SETTINGS_KEY), settings_key_existed, "settings not even read")

if __name__ == "__main__":
    wine_test.main()
