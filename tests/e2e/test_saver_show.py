"""What the running saver shows, read from X screenshots: the black start page, the first photograph
about 2 s later coming in with the page transition, and the next photograph replacing it with the
same transition. "Effect" 6 is the wipe to the right: the new page is drawn left of an edge that moves
from the left border to the right one in 3 s, so a frame in between shows both pages side by side."""

import time

from duskmeadow_e2e import registry, screenshots, wine_session, wine_test, x_input
from duskmeadow_e2e.saver import SaverTestCase, SETTINGS_KEY

WIPE_RIGHT = 6
BRIGHT = 0.5  # a region showing a photograph: at least half of its pixels are not near-black
STILL_FOR = 1.0  # seconds without change: the picture is at rest


class Show(SaverTestCase):

    def setUp(self):
        super().setUp()
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(WIPE_RIGHT))
        width, height = self.screen
        # Thirds of the screen, away from the black bars a photo's aspect may leave.
        self.left = (0, height // 4, width // 3, 3 * height // 4)
        self.middle = (width // 3, height // 4, 2 * width // 3, 3 * height // 4)
        self.right = (2 * width // 3, height // 4, width, 3 * height // 4)

    def bright(self, shot, region):
        return shot.region_stats(*region, step=8)[1]

    def wipe_edge(self, shot, is_new, is_old):
        """Where a wipe to the right stands in `shot`: the share of the width left of the edge, when
        the columns (sampled across the middle half of the height) show the new page up to one edge
        and the old page after it, with both sides at least a tenth of the width; None otherwise.
        Any such frame will do, so how often a loaded machine manages a screenshot does not matter."""
        width, height = self.screen
        states = []
        for x in range(width // 40, width - width // 40, 16):  # away from the screen's edges
            column = (x, height // 4, x + 1, 3 * height // 4)
            new, old = is_new(shot, column), is_old(shot, column)
            if new != old:  # columns where the two pages look alike say nothing
                states.append("new" if new else "old")
        if "new" not in states or "old" not in states:
            return None
        edge = states.index("old")
        if "new" in states[edge:]:
            return None
        share = edge / len(states)
        return share if 0.1 <= share <= 0.9 else None

    def wait_for_stable_frame(self, what, timeout=10):
        return screenshots.wait_for_still(what, timeout)

    def watch_change(self, from_frame, timeout):
        """Screenshots from the first one that differs from `from_frame` until the picture is still again:
        unchanged over a whole second, so that a loaded machine's pause within the transition does not
        count as its end (a transition moves on every frame)."""
        first = wine_session.wait_until(lambda: (lambda s: s if s.difference(from_frame, step=8) > 0.01 else None)(
            screenshots.screenshot()), timeout, interval=0.05, what="the picture to change")
        shots = [(time.monotonic(), first)]
        while True:
            time.sleep(0.15)
            shots.append((time.monotonic(), screenshots.screenshot()))
            newest_time, newest = shots[-1]
            span = [shot for taken, shot in shots if newest_time - taken <= STILL_FOR]
            if newest_time - shots[0][0] > STILL_FOR and len(span) < len(shots) and all(
                    shot.difference(newest, step=8) < 0.002 for shot in span + [shots[-len(span) - 1][1]]):
                return [shot for _, shot in shots]
            if newest_time - shots[0][0] > 30:
                raise wine_session.HarnessError("the picture never came to rest")

    def edges(self, shots, is_new, is_old):
        """For a failure message: where the wipe stood in each shot (None: no single edge)."""
        return [(lambda share: None if share is None else round(share, 2))(self.wipe_edge(s, is_new, is_old))
                for s in shots]

    def test_black_start_then_photographs_with_the_wipe_between_them(self):
        process, window = self.start_running_saver()
        started = time.monotonic()

        start_page = screenshots.screenshot()
        self.assertEqual(start_page.region_stats(0, 0, *self.screen, step=8)[1], 0.0, "the start page is black")

        # The first photograph comes in with the start page's exit transition, from the left.
        entering = self.watch_change(start_page, timeout=10)
        appeared = time.monotonic() - started
        start_page.save("saver_show_1_start_page")  # not before: the wipe might be half over
        self.assertGreater(appeared, 1.5, "the first slide waits 20 ticks of 100 ms")
        first_photo = self.wait_for_stable_frame("the first photograph at rest")
        first_photo.save("saver_show_3_first_photo")
        for region in (self.left, self.middle, self.right):
            self.assertGreater(self.bright(first_photo, region), BRIGHT, "the photograph fills the screen")
        # Columns of the photograph's page that are black (the bars beside a portrait photo) look
        # alike on both pages and say nothing of where the wipe stands.
        is_photo = lambda shot, column: shot.difference(first_photo, 8, column) < 0.02  # noqa: E731
        is_black = lambda shot, column: self.bright(shot, column) == 0  # noqa: E731
        wipe_frames = [s for s in entering if self.wipe_edge(s, is_photo, is_black)]
        self.assertTrue(wipe_frames, "no frame with the photo on the left and black on the right; the edge in each "
                        f"shot: {self.edges(entering, is_photo, is_black)}")
        wipe_frames[len(wipe_frames) // 2].save("saver_show_2_first_wipe")

        # The next photograph 6.1 to 9 s later, wiping across the first one.
        replacing = self.watch_change(first_photo, timeout=12)
        second_photo = self.wait_for_stable_frame("the second photograph at rest")
        second_photo.save("saver_show_5_second_photo")
        self.assertGreater(second_photo.difference(first_photo, step=8), 0.2, "another photograph")
        side_by_side = [s for s in replacing
                        if self.wipe_edge(s, lambda shot, column: shot.difference(second_photo, 8, column) < 0.02,
                                          lambda shot, column: shot.difference(first_photo, 8, column) < 0.02)]
        self.assertTrue(side_by_side, "no frame with the new photo on the left and the old one on the right")
        side_by_side[0].save("saver_show_4_second_wipe")

        x_input.key("Escape")
        self.assertEqual(process.wait(), 0)


if __name__ == "__main__":
    wine_test.main()
