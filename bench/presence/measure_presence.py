"""Measures the running saver's CPU, as a share of one core, over a whole slide interval with the
displays on (the show's transitions included) and then off (told as the system tells it, through
tests/e2e/presence_sender), at the size of the X screen it runs on. A measurement, not a test: run
it through bench/presence/measure_presence.

Usage: measure_presence.py [effect] (the "Effect" setting for the run, 24 (random) unless told)."""

import sys
import time
from pathlib import Path

# The end-to-end tests' package: the same session, sender, registry and windows.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from duskmeadow_e2e import registry, wine_processes, wine_session, wine_windows, x_input  # noqa: E402
from duskmeadow_e2e import presence as p  # noqa: E402
from duskmeadow_e2e.saver import SAVER_CLASS, SETTINGS_KEY  # noqa: E402

SLIDE_SECONDS = 10.0  # more than the longest slide (9 s): every interval holds a transition


def measure(effect):
    with registry.registry_restored((SETTINGS_KEY, "Effect")):
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(effect))
        width, height = x_input.screen_size()
        x_input.mouse_move_to(width // 2, height // 2)
        process = wine_processes.WineProcess(wine_session.environment().scr, ["/s"])
        try:
            window = wine_session.wait_until(lambda: [w for w in wine_windows.windows(SAVER_CLASS) if w["visible"]], timeout=30,
                                  what="the saver's window")[0]
            time.sleep(6)  # the first photograph in place
            on = p.cpu_share(process, SLIDE_SECONDS)
            p.notify(window["pid"], "console-display", p.DISPLAY_OFF)
            time.sleep(0.5)
            off = p.cpu_share(process, SLIDE_SECONDS)
            if not process.running():
                raise wine_session.HarnessError("the saver ended during the measurement")
        finally:
            process.kill()
    print(f"{width}x{height} effect {effect}: displays on {on * 100:.1f} %, off {off * 100:.2f} % of a core "
          f"(each over {SLIDE_SECONDS:.0f} s)")


if __name__ == "__main__":
    measure(int(sys.argv[1]) if len(sys.argv) > 1 else 24)
