"""Measures the preview (/p <hwnd>, the small window of the display settings) inside a host window
of the preview's size: the time from starting it to its first frame painted (the black start
page) and to the first frame of its first slide (also from the moment that slide's page was
written), the frames a second and the longest gap of that slide's transition, and the process's
CPU as a share of one core up to the first slide, during the transition and while the slide is held
after it. Frames are counted from Wine's relay trace of the paint calls (paints.py): under Wine a
child window of another process never reaches the screen. A measurement, not a test: run it
through bench/preview/measure_preview.

Usage: measure_preview.py [--runs N] [--size W H] [--effect E] [SCR ...]
  Each run starts every .scr named (the build's own unless told) one after the other, so that
  builds measured side by side share the machine's load alike; "Effect" is 23 (the fade) unless
  told."""

import argparse
import glob
import os
import sys
import time
from pathlib import Path

# The end-to-end tests' package: the same session, programs, registry and windows.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from duskmeadow_e2e import paints, prefix_files, registry, wine_processes, wine_session  # noqa: E402
from duskmeadow_e2e.saver import SETTINGS_KEY  # noqa: E402

RUN_SECONDS = 12.0  # the first slide comes 2 s after the start and stays at least 6 s
PAGE_WRITTEN_READ_AT = 4.0  # after the first slide was written, before the second is


def page_files():
    folder = prefix_files.temp_dir()
    return {path for pattern in ("ins*.htm", "INS*.htm") for path in glob.glob(os.path.join(folder, pattern))}


def measure_once(scr, width, height):
    env = wine_session.environment()
    host = wine_processes.WineProcess(env.program("dusk_preview_host.exe"), [str(width), str(height)],
                                      env={"WINEDEBUG": wine_processes.HELPER_WINEDEBUG}, stdin=True,
                                      capture_stdout=True)
    try:
        host_window = host.readline()
        pages_before = page_files()
        started = paints.now()
        preview = wine_processes.WineProcess(scr, ["/p", host_window], env={"WINEDEBUG": paints.TRACE_WINEDEBUG})
        cpu = paints.CpuRecorder(preview)
        try:
            time.sleep(PAGE_WRITTEN_READ_AT)
            # The page file's last change is the first slide's page, written as its navigation began.
            pages = sorted(page_files() - pages_before)
            written = None
            if pages:
                wall_to_raw = paints.now() - time.time()
                written = os.stat(pages[0]).st_mtime + wall_to_raw
            time.sleep(RUN_SECONDS - PAGE_WRITTEN_READ_AT)
            if not preview.running():
                raise wine_session.HarnessError(preview.output_tail())
        finally:
            cpu.stop()
            preview.kill()
    finally:
        host.kill()
    frames = paints.frame_times(preview.log.name)
    if not frames:
        raise wine_session.HarnessError(f"no frame painted; trace in {preview.log.name}")
    runs = paints.bursts(frames)
    slide = next((run for run in runs if run[0] > frames[0] + 1.0), None)
    row = {"first_ms": (frames[0] - started) * 1000}
    if slide:
        after = next((run[0] for run in runs if run[0] > slide[-1]), None)
        gaps = [b - a for a, b in zip(slide, slide[1:])]
        row.update(
            slide_ms=(slide[0] - started) * 1000,
            written_ms=(slide[0] - written) * 1000 if written else None,
            frames=len(slide),
            fps=(len(slide) - 1) / (slide[-1] - slide[0]) if len(slide) > 1 else 0.0,
            longest_ms=max(gaps) * 1000 if gaps else 0.0,
            cpu_start=cpu.share(started, slide[0]),
            cpu_transition=cpu.share(slide[0], slide[-1]),
            cpu_held=cpu.share(slide[-1] + 0.2, (after or started + RUN_SECONDS) - 0.1))
    return row


def cell(value, layout):
    return format(value, layout) if value is not None else "-"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--size", type=int, nargs=2, default=(152, 112))
    parser.add_argument("--effect", type=int, default=23)
    parser.add_argument("scrs", nargs="*")
    args = parser.parse_args()
    scrs = args.scrs or [wine_session.environment().scr]
    print(f"{'run':>3} {'scr':<40} {'first_ms':>8} {'slide_ms':>8} {'page->1st':>9} {'frames':>6} {'fps':>5} "
          f"{'longest':>7} {'cpu%<1st':>8} {'cpu%trans':>9} {'cpu%held':>8}")
    with paints.paint_calls_traced(), registry.registry_restored((SETTINGS_KEY, "Effect")):
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(args.effect))
        for run in range(1, args.runs + 1):
            for scr in scrs:
                try:
                    r = measure_once(scr, *args.size)
                except wine_session.HarnessError as error:
                    print(f"{run:>3} {scr[-40:]:<40} failed: {error}")
                    continue
                share = lambda key: cell(r[key] * 100 if r.get(key) is not None else None, ".1f")  # noqa: E731
                print(f"{run:>3} {scr[-40:]:<40} {r['first_ms']:8.0f} {cell(r.get('slide_ms'), '8.0f')} "
                      f"{cell(r.get('written_ms'), '9.0f')} {cell(r.get('frames'), '6d')} {cell(r.get('fps'), '5.1f')} "
                      f"{cell(r.get('longest_ms'), '7.1f')} {share('cpu_start'):>8} {share('cpu_transition'):>9} "
                      f"{share('cpu_held'):>8}", flush=True)


if __name__ == "__main__":
    main()
