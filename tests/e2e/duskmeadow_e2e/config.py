"""Helpers of the settings dialog's end-to-end tests: the dialog as the probe sees it from outside
the process (its controls by name, their places and states), real mouse and keyboard input on
its controls, and the program's settings in the registry."""

import contextlib
import os
import subprocess

from . import registry, wine_processes, wine_session, wine_test, x_input

SETTINGS_KEY = "Software\\Quillmarsh\\Quillmarsh - Duskmeadow"
EFFECT = "Effect"
ACTIVE_TAB_SHEET = "ActiveTabSheet"
PAGES = ("Options", "Links", "About", "Tips")
TITLE = "Quillmarsh - Duskmeadow"


def dump():
    """Every dialog and message box of the session with its controls."""
    return wine_processes.probe("dump")


class Dialog:
    """One look at the settings dialog: its window and its controls by name."""

    def __init__(self, window, foreground):
        self.window = window
        self.foreground = foreground
        self.controls = {}
        self._index(window)

    def _index(self, window, parent=None):
        for child in window["children"]:
            if child["name"]:
                child["parent"] = parent
                self.controls[child["name"]] = child
            self._index(child, child["name"] or parent)

    @property
    def hwnd(self):
        return self.window["hwnd"]

    @property
    def caption(self):
        return self.window["text"]

    @property
    def selection(self):
        return self.controls["comboEffekt"]["selection"]

    @property
    def page(self):
        return PAGES[self.controls["PageControl1"]["selection"]]

    def focus(self):
        """The name of the control that has the keyboard focus (None when none of them has it)."""
        for name, control in self.controls.items():
            if control["focus"]:
                return name
        return None

    def centre(self, name):
        """Screen point in the middle of a control."""
        left, top, width, height = self.controls[name]["screen"]
        return left + width // 2, top + height // 2

    def tab_centre(self, page):
        """Screen point in the middle of a page's tab."""
        left, top = self.controls["PageControl1"]["screen"][:2]
        x, y, width, height = self.controls["PageControl1"]["tabs"][PAGES.index(page)]
        return left + x + width // 2, top + y + height // 2


def dialogs():
    answer = dump()
    return [Dialog(w, answer["foreground"]) for w in answer["windows"]
            if w["class"] == "DuskmeadowForm" and w["visible"]]


def message_boxes():
    """Visible message boxes: (window, the texts of its static controls)."""
    boxes = []
    for window in dump()["windows"]:
        if window["class"] == "#32770" and window["visible"]:
            texts = [c["text"] for c in window["children"] if c["class"].lower() == "static" and c["text"]]
            boxes.append((window, texts))
    return boxes


def wait_for_dialog(condition=lambda d: True, what="the settings dialog", timeout=wine_session.DEFAULT_TIMEOUT):
    def found():
        for dialog in dialogs():
            if condition(dialog):
                return dialog
        return None
    return wine_session.wait_until(found, timeout, interval=0.1, what=what)


def wait_for_message_box(what="an error box", timeout=wine_session.DEFAULT_TIMEOUT):
    return wine_session.wait_until(lambda: next(iter(message_boxes()), None), timeout, interval=0.1, what=what)


def click_at(point):
    x_input.mouse_move_to(*point)
    x_input.click(1)


def click_control(dialog, name):
    click_at(dialog.centre(name))


def show_page(dialog, page):
    """Clicks the page's tab and waits until the page shows."""
    click_at(dialog.tab_centre(page))
    return wait_for_dialog(lambda d: d.page == page and d.controls[f"t{PAGES.index(page) + 1}"]["visible"],
                           what=f"the {page} page")


def choose_effect(dialog, index):
    """Opens the list with the mouse and clicks one of its entries."""
    click_control(dialog, "comboEffekt")
    dropped = wait_for_dialog(lambda d: d.controls["comboEffekt"]["dropped"], what="the open list")
    combo = dropped.controls["comboEffekt"]
    left, top, width, height = combo["screen"]
    _, _, _, dropped_height = combo["list_screen"]  # the closed field and the list below it
    row, first = combo["item_height"], combo["top_index"]
    if not first <= index < first + (dropped_height - height) // row:
        raise wine_session.HarnessError(f"entry {index} is not among the rows the open list shows")
    click_at((left + width // 3, top + height + 1 + row * (index - first) + row // 2))
    return wait_for_dialog(lambda d: not d.controls["comboEffekt"]["dropped"] and d.selection == index,
                           what=f"entry {index} chosen")


def stored(name):
    """A settings value as a signed 32-bit number, the RegValue itself when it is no REG_DWORD, None when absent."""
    value = registry.reg_get(SETTINGS_KEY, name)
    if value is None or value.type != registry.REG_DWORD or len(value.data) != 4:
        return value
    return int.from_bytes(value.data, "little", signed=True)


def store(name, value):
    registry.reg_set(SETTINGS_KEY, name, value if isinstance(value, registry.RegValue) else registry.RegValue.dword(value))


def settings_restored():
    """The program's settings as they were before the test, afterwards."""
    return registry.registry_restored((SETTINGS_KEY, EFFECT), (SETTINGS_KEY, ACTIVE_TAB_SHEET))


@contextlib.contextmanager
def settings_cleared():
    """Starts from no stored settings and puts back what was there."""
    with settings_restored():
        registry.reg_delete(SETTINGS_KEY, EFFECT)
        registry.reg_delete(SETTINGS_KEY, ACTIVE_TAB_SHEET)
        yield


class SettingsClearedTestCase(wine_test.WineTestCase):
    """Runs with no stored settings and puts back what was there: once for the whole class (the
    tests only read them), or around each test when `clear_each_test` is set (the tests store)."""

    clear_each_test = False

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if not cls.clear_each_test:
            _enter(settings_cleared(), cls.addClassCleanup)

    def setUp(self):
        super().setUp()
        if self.clear_each_test:
            _enter(settings_cleared(), self.addCleanup)


def _enter(context, add_cleanup):
    context.__enter__()
    add_cleanup(context.__exit__, None, None, None)


# ---------------------------------------------------------------- pictures

def region(shot, rect):
    """The RGB bytes of a screen rectangle (left, top, width, height) of a screenshot."""
    left, top, width, height = rect
    rows = []
    for y in range(top, top + height):
        start = (y * shot.width + left) * 3
        rows.append(shot.rgb[start:start + width * 3])
    return b"".join(rows)


def save_region(shot, rect, name):
    """Writes a part of a screenshot as PNG into the screens folder; returns the path."""
    left, top, width, height = rect
    folder = wine_session.environment().screens_dir
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".png")
    header = f"P6\n{width} {height}\n255\n".encode()
    subprocess.run(["convert", "ppm:-", path], input=header + region(shot, rect), check=True, capture_output=True,
                   timeout=30)
    return path


def resource_rgb(kind, number, folder):
    """A picture resource of the .scr under test, decoded to (width, height, RGB bytes)."""
    target = os.path.join(folder, f"resource-{number}.{'bmp' if kind == 'BITMAP' else 'jpg'}")
    env = wine_session.environment()
    wine_processes.probe("resource", env.windows_path(env.scr), kind, number, env.windows_path(target))
    size = subprocess.run(["identify", "-format", "%w %h", target], capture_output=True, text=True, check=True).stdout
    width, height = map(int, size.split())
    rgb = subprocess.run(["convert", target, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, height, rgb


def mean_difference(a, b):
    """Mean absolute difference per colour channel between two pictures of the same size."""
    if len(a) != len(b):
        raise wine_session.HarnessError(f"pictures of different sizes: {len(a)} and {len(b)} bytes")
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a) if a else 0.0
