"""The session's windows, cursor and processes as the probe sees them from outside."""

from .wine_processes import probe
from .wine_session import DEFAULT_TIMEOUT, wait_until

# Window styles (winuser.h).
WS_CHILD = 0x40000000
WS_VISIBLE = 0x10000000
WS_EX_TOPMOST = 0x00000008
WS_EX_TOOLWINDOW = 0x00000080


def windows(class_name=None):
    """Top-level windows of the session (optionally of one class), as the probe describes them."""
    return probe("windows", *([class_name] if class_name else []))


def window(hwnd):
    """One window with its direct children; {"exists": False} when it is gone."""
    return probe("window", hwnd)


def wait_for_window(class_name, condition=lambda w: True, timeout=DEFAULT_TIMEOUT, what=None):
    """The first top-level window of that class for which `condition` holds."""
    def found():
        for w in windows(class_name):
            if condition(w):
                return w
        return None
    return wait_until(found, timeout, interval=0.1, what=what or f"a window of class {class_name}")


def cursor():
    return probe("cursor")


def saver_running_flag():
    """SPI_GETSCREENSAVERRUNNING as a fresh process reads it (each probe run reads anew)."""
    return probe("saver-running")["running"]


def process_info(pid):
    return probe("process", pid)
