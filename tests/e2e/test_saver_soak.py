"""A long run of the saver: two rounds of the nine photographs (about two and a half minutes, slides
change every 6.1 to 9 s), the second without growth of its GDI objects, handles or memory, measured
from outside the saver's process."""

import os
import time

from duskmeadow_e2e import screenshots, wine_session, wine_test, wine_windows, x_input
from duskmeadow_e2e.saver import SaverTestCase

# The first round shows every photograph once: what the browser keeps for reuse (its frames, the
# decoder's memory, sized by the largest photograph so far) has then grown to its size.
WARM_UP_SLIDES = 9
MEASURED_SLIDES = 9
ALLOWED_HANDLE_GROWTH = 2  # the system's own transient handles
# A photograph's file is up to 1 MB: one more or less of them in the heap at a sample is no leak.
# A frame or decoded photograph (5 MB at 1280 x 1024) leaked a slide passes this at once.
ALLOWED_MEMORY_GROWTH = 3 * 1024 * 1024


class Soak(SaverTestCase):

    def test_a_second_round_of_slides_leaves_resources_and_memory_where_the_first_left_them(self):
        before = self.temp_files()
        process, window = self.start_running_saver()
        pid = window["pid"]
        page = wine_session.wait_until(lambda: next((p for n, p in self.new_temp_files(before).items() if n.endswith(".htm")),
                                         None), what="the page file")

        slides_seen = 0
        last_write = os.stat(page).st_mtime_ns
        samples = []
        # Each slide rewrites the page file: its modification time counts the slides.
        deadline = time.monotonic() + 9.5 * (WARM_UP_SLIDES + MEASURED_SLIDES + 1) + 5
        while slides_seen < WARM_UP_SLIDES + MEASURED_SLIDES:
            self.assertLess(time.monotonic(), deadline, f"only {slides_seen} slides came")
            self.assertTrue(process.running(), "the saver ended during the soak")
            time.sleep(0.25)
            written = os.stat(page).st_mtime_ns
            if written == last_write:
                continue
            last_write = written
            slides_seen += 1
            if slides_seen >= WARM_UP_SLIDES:
                # Measured at rest: the transition (3 s) is over and the next slide is at least 2.5 s away.
                time.sleep(3.6)
                samples.append(wine_windows.process_info(pid))

        screenshots.screenshot().save("saver_soak_last_slide")
        print("\n".join(f"{s}" for s in samples))
        first, last = samples[0], samples[-1]
        report = "\n".join(f"slide {WARM_UP_SLIDES + i}: gdi {s['gdiObjects']} handles {s['handles']} "
                           f"private {s['privateBytes']} working set {s['workingSet']}" for i, s in enumerate(samples))
        self.assertGreater(first["gdiObjects"], 0, "the GDI objects cannot be counted")
        self.assertLessEqual(last["gdiObjects"], first["gdiObjects"], "GDI objects grew\n" + report)
        self.assertLessEqual(last["handles"], first["handles"] + ALLOWED_HANDLE_GROWTH, "handles grew\n" + report)
        self.assertLess(last["privateBytes"] - first["privateBytes"], ALLOWED_MEMORY_GROWTH, "memory grew\n" + report)

        x_input.key("Escape")
        self.assert_run_ended_cleanly(process, before)


if __name__ == "__main__":
    wine_test.main()
