"""Real input through the X server (xdotool): the pointer, buttons and keys as a user's would reach
Wine."""

import subprocess

from .wine_session import HarnessError, environment, wait_until


def xdotool(*args, timeout=10):
    try:
        done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                              env=environment().wine_env(), timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError(f"xdotool {' '.join(map(str, args))} did not end")
    if done.returncode != 0:
        raise HarnessError(f"xdotool {' '.join(map(str, args))} failed: {done.stderr.strip()}")
    return done.stdout.strip()


def screen_size():
    """(width, height) of the X screen."""
    width, height = xdotool("getdisplaygeometry").split()
    return int(width), int(height)


def mouse_position():
    out = xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"])


def _wait_for_pointer(target):
    # xdotool's own --sync waits forever when the pointer does not move (already there, or at an edge).
    wait_until(lambda: mouse_position() == target, timeout=5, interval=0.01, what=f"the pointer at {target}")


def mouse_move_to(x, y):
    xdotool("mousemove", x, y)
    _wait_for_pointer((x, y))


def mouse_move_relative(dx, dy):
    """Moves the pointer by (dx, dy) as a real mouse would (clamped to the screen)."""
    x, y = mouse_position()
    width, height = screen_size()
    target = (min(max(x + dx, 0), width - 1), min(max(y + dy, 0), height - 1))
    xdotool("mousemove_relative", "--", dx, dy)
    _wait_for_pointer(target)


def click(button):
    """1 left, 2 middle, 3 right, 4/5 the wheel."""
    xdotool("click", button)


def button_down(button):
    xdotool("mousedown", button)


def button_up(button):
    xdotool("mouseup", button)


def key(name):
    xdotool("key", name)


def x_window_of(title_or_class):
    """X window ids whose WM class or name matches (Wine names its X windows after the Win32 ones)."""
    try:
        out = xdotool("search", "--onlyvisible", "--class", title_or_class)
    except HarnessError:
        return []
    return [int(line) for line in out.split()]
