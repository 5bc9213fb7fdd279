"""A run that dies of a fatal error gives the user's settings back and deletes its two files before
the process ends, with a non-zero exit code: proved with the test build DuskmeadowFaulty.scr, which
fails on purpose in the slide tick that shows the first photograph, in a message handler just after
it, or in a thread it starts then (tests/e2e/faulty_saver). A C++ exception thrown in a tick or a
handler is no fatal error: the window's procedure reports it and the run goes on, as for any handler.
Only where nothing of the program catches it, in the thread, does it escape every handler."""

from duskmeadow_e2e import wine_test, wine_windows
from duskmeadow_e2e.clean_end import CleanEndTestCase, records

FATAL_ERROR_EXIT_CODE = 3


class FatalError(CleanEndTestCase):

    def test_a_crash_a_terminate_or_an_escaping_exception_leaves_nothing_behind(self):
        scr = self.env.program("DuskmeadowFaulty.scr")
        for fault in ("tick-crash", "tick-terminate", "handler-crash", "handler-terminate",
                      "thread-throw", "thread-crash"):
            with self.subTest(fault=fault):
                before = self.state()
                process, _ = self.start_running_saver(scr=scr, env={"DUSK_FAULT": fault})
                self.assertTrue(records(), "the run keeps its record while it runs")
                # The fault comes with the first photograph, about 2 s after the start.
                self.assertEqual(process.wait(timeout=30), FATAL_ERROR_EXIT_CODE, "exit code")
                self.assert_state_is(before, f"after the run that failed with {fault}")
                self.assertFalse(wine_windows.saver_running_flag(), "the system still thinks a saver runs")


if __name__ == "__main__":
    wine_test.main()
