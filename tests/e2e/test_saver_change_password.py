"""/a <hwnd>: the .scr asks the system's MPR.DLL for the screen-saver password change dialog. A double
takes the place of the system library for this test only: it is copied over the prefix's MPR.DLL (the
original is put back afterwards) and only the saver's process is told to prefer the native file, so
nothing else in the session ever loads the double."""

import os

from duskmeadow_e2e import prefix_files, wine_test


class ChangePassword(wine_test.WineTestCase):

    def run_change(self, *args):
        with prefix_files.scratch_dir() as scratch, \
                prefix_files.file_installed(self.env.program("mpr_double.dll"), os.path.join(self.env.system_dir(), "mpr.dll")):
            log = os.path.join(scratch, "calls.log")
            env = {"DUSK_DOUBLE_LOG": self.env.windows_path(log),
                   "WINEDLLOVERRIDES": "mscoree,mshtml=;mpr=n"}
            process = self.start_saver(*args, env=env)
            code = process.wait()
            calls = []
            if os.path.exists(log):
                with open(log) as lines:
                    calls = lines.read().splitlines()
        return code, calls

    def test_calls_pwd_change_password_with_the_provider_the_owner_and_two_zeros(self):
        cases = [
            (("/a", "1234"), "1234"),
            (("/A:$4D2",), "1234"),
            (("-a", "-5"), "-5"),  # window handles are signed 32-bit values
        ]
        for args, owner in cases:
            with self.subTest(args=args):
                code, calls = self.run_change(*args)
                self.assertEqual(code, 0)
                self.assertEqual(calls, [f"PwdChangePasswordA provider=SCRSAVE owner={owner} reserved=0 flags=0"])
        # The system's own library is back in place.
        self.assertFalse(os.path.exists(os.path.join(self.env.system_dir(), "mpr.dll.e2e-backup")))


if __name__ == "__main__":
    wine_test.main()
