"""Measures the running saver's CPU, as a share of one core, over a whole slide interval with the
displays on (the show's transitions included) and then off (told as the system tells it, through
tests/e2e/presence_sender), at the size of the X screen it runs on. A measurement, not a test: run
it through bench/presence/measure_presence.

With --held: the CPU while a slide is held between two transitions, no transition running, for each
of the .scr files named (the build's own unless told), run by run in turn so that builds measured
side by side share the machine's load alike. The transitions are found in Wine's relay trace of
the paint calls (duskmeadow_e2e.paints); a hold runs from a transition's last frame to the next one's
first, a little inside on each side.

Usage: measure_presence.py [effect] (the "Effect" setting for the run, 24 (random) unless told)
       measure_presence.py --held [--runs N] [effect] [SCR ...] (the fade, 23, unless told)"""

import argparse
import sys
import time
from pathlib import Path

# The end-to-end tests' package: the same session, sender, registry and windows.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from duskmeadow_e2e import paints, registry, wine_processes, wine_session, wine_windows, x_input  # noqa: E402
from duskmeadow_e2e import presence as p  # noqa: E402
from duskmeadow_e2e.saver import SAVER_CLASS, SETTINGS_KEY  # noqa: E402

SLIDE_SECONDS = 10.0  # more than the longest slide (9 s): every interval holds a transition
# The first slide 2 s after the start, then three more (each 6 to 9 s, 3 s of it the transition).
HELD_RUN_SECONDS = 27.0
HELD_MARGIN = 0.2  # kept off each end of a hold: the last frame's paint, the next slide's page written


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


def held_once(scr, effect):
    """The saver's holds as (seconds held, CPU share over the hold, CPU share over its last 2 s,
    whether a thread began or ended in those 2 s)."""
    with registry.registry_restored((SETTINGS_KEY, "Effect")):
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(effect))
        width, height = x_input.screen_size()
        x_input.mouse_move_to(width // 2, height // 2)
        process = wine_processes.WineProcess(scr, ["/s"], env={"WINEDEBUG": paints.TRACE_WINEDEBUG})
        cpu = paints.CpuRecorder(process)
        try:
            time.sleep(HELD_RUN_SECONDS)
            if not process.running():
                raise wine_session.HarnessError(process.output_tail())
        finally:
            cpu.stop()
            process.kill()
    transitions = [run for run in paints.bursts(paints.frame_times(process.log.name)) if len(run) > 10]
    holds = []
    for ended, next_began in zip([run[-1] for run in transitions], [run[0] for run in transitions[1:]]):
        begin, end = ended + HELD_MARGIN, next_began - HELD_MARGIN
        last = max(begin, end - 2.0)
        # The whole hold in ticks: the page drawn ahead at its start may be drawn on a thread that
        # ends, and ends too soon to be seen among the threads.
        holds.append((end - begin, cpu.share_in_ticks(begin, end), cpu.share(last, end),
                      cpu.threads_changed(last, end)))
    return holds


def measure_held(effect, runs, scrs):
    width, height = x_input.screen_size()
    print(f"{width}x{height} effect {effect}: CPU while a slide is held, as % of one core, holds in order: "
          f"the whole hold (in ticks of 10 ms) / its last 2 s (per thread, exact; ~ where a thread began "
          f"or ended, in ticks then)")
    pooled = {scr: [0.0, 0.0] for scr in scrs}  # seconds held, CPU seconds
    for run in range(1, runs + 1):
        for scr in scrs:
            try:
                holds = [hold for hold in held_once(scr, effect) if None not in hold]
            except wine_session.HarnessError as error:
                print(f"{run:>3} {scr[-40:]:<40} failed: {error}")
                continue
            for seconds, whole, _, _ in holds:
                pooled[scr][0] += seconds
                pooled[scr][1] += seconds * whole
            cells = [f"{seconds:.1f} s: {whole * 100:.1f} / {'~' * changed}{last * 100:.2f}"
                     for seconds, whole, last, changed in holds]
            print(f"{run:>3} {scr[-40:]:<40} " + ("; ".join(cells) or "no hold between two transitions"), flush=True)
    for scr, (seconds, taken) in pooled.items():
        if seconds:
            print(f"all {scr[-40:]:<40} {seconds:.1f} s held: {taken / seconds * 100:.2f} % of a core")


if __name__ == "__main__":
    if "--held" in sys.argv[1:]:
        parser = argparse.ArgumentParser()
        parser.add_argument("--held", action="store_true")
        parser.add_argument("--runs", type=int, default=3)
        parser.add_argument("effect", nargs="?", type=int, default=23)
        parser.add_argument("scrs", nargs="*")
        arguments = parser.parse_args()
        with paints.paint_calls_traced():
            measure_held(arguments.effect, arguments.runs, arguments.scrs or [wine_session.environment().scr])
    else:
        measure(int(sys.argv[1]) if len(sys.argv) > 1 else 24)
