#!/usr/bin/env python3
"""scripts/release from two clean clones of the current commit, in two folders, built side by side:
the same .scr, installer, SHA256SUMS and winget manifests byte for byte; the .scr's PE time stamp
is the commit's time and no folder of either build is inside it; the clones stay clean; the .scr of
the win64 build that the Wine tests use differs from it only in that time stamp. Then one
clone signs with a throwaway certificate (a PKCS#12 file with its password in a file, then a PEM
certificate and key with the password in the environment): the signatures verify, the password
shows nowhere, and the signed .scr without its signature is the unsigned one of the other clone.

Needs what scripts/bootstrap sets up (build/deps is copied into the clones, not built again).
Prints the artefacts with their sizes and checksums from both clones.
"""

import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from duskmeadow_e2e.signing import ThrowawayCertificate  # noqa: E402

RELEASE_TIMEOUT = 1800


def git(*args, cwd=SOURCE):
    return subprocess.run(["git", *args], cwd=cwd, check=True, capture_output=True, text=True).stdout.strip()


def read(path):
    with open(path, "rb") as file:
        return file.read()


def pe_time_stamp(data):
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    assert data[pe:pe + 4] == b"PE\0\0", "no PE signature"
    return struct.unpack_from("<I", data, pe + 8)[0]


def without_time_stamp(data):
    """The PE file with its time stamp and header checksum (which covers the stamp) zeroed."""
    data = bytearray(data)
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    struct.pack_into("<I", data, pe + 8, 0)
    struct.pack_into("<I", data, pe + 24 + 64, 0)
    return bytes(data)


def tree(folder):
    """Every file under `folder`: {relative path: bytes}."""
    found = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            found[os.path.relpath(path, folder)] = read(path)
    return found


def clean_env(extra=None):
    """The caller's environment without anything that would sign or fix the time: the release takes
    the commit's time itself."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("DUSK_SIGN_") and k != "SOURCE_DATE_EPOCH"}
    env["DUSK_JOBS"] = os.environ.get("DUSK_JOBS", "4")
    env.update(extra or {})
    return env


class Clone:
    def __init__(self, root, commit):
        self.root = root
        os.makedirs(os.path.dirname(root), exist_ok=True)
        subprocess.run(["git", "clone", "--quiet", "--no-checkout", SOURCE, root], check=True)
        git("checkout", "--quiet", "--detach", commit, cwd=root)
        shutil.copytree(os.path.join(SOURCE, "build", "deps"), os.path.join(root, "build", "deps"), symlinks=True)
        self.release_dir = os.path.join(root, "build", "release")
        self.log = os.path.join(os.path.dirname(root), os.path.basename(root) + "-release.log")

    def start_release(self, env):
        self.log_file = open(self.log, "w")
        return subprocess.Popen([os.path.join(self.root, "scripts", "release")], cwd=self.root, env=env,
                                stdin=subprocess.DEVNULL, stdout=self.log_file, stderr=subprocess.STDOUT)

    def finish(self, process):
        code = process.wait(timeout=RELEASE_TIMEOUT)
        self.log_file.close()
        return code, read(self.log).decode("utf-8", "replace")

    def release(self, env):
        return self.finish(self.start_release(env))

    def outputs(self):
        """The release folder and the winget manifests."""
        files = {os.path.join("build", "release", p): d for p, d in tree(self.release_dir).items()}
        winget = os.path.join(self.root, "packaging", "winget")
        files.update({os.path.join("packaging", "winget", p): d for p, d in tree(winget).items()
                      if os.sep in p})  # the generated version folders, not the committed README
        return files


class ReleaseTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="dusk-release-")
        # Also when a release fails here (tearDownClass would not run).
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        cls.commit = git("rev-parse", "HEAD")
        cls.epoch = int(git("log", "-1", "--format=%ct"))
        # Two folders of different depth and name length.
        cls.first = Clone(os.path.join(cls.work, "a", "Duskmeadow"), cls.commit)
        cls.second = Clone(os.path.join(cls.work, "second-clone", "elsewhere", "dm"), cls.commit)
        processes = [(clone, clone.start_release(clean_env())) for clone in (cls.first, cls.second)]
        cls.results = [clone.finish(process) for clone, process in processes]
        for code, log in cls.results:
            if code != 0:
                raise AssertionError(f"scripts/release failed (exit {code}):\n{log[-4000:]}")
        cls.unsigned = [clone.outputs() for clone in (cls.first, cls.second)]
        cls.print_artefacts()

    @classmethod
    def print_artefacts(cls):
        print(f"\nrelease of {cls.commit} (commit time {cls.epoch}):", file=sys.stderr)
        for clone, outputs in zip((cls.first, cls.second), cls.unsigned):
            print(f"  {clone.root}", file=sys.stderr)
            for path in sorted(outputs):
                if path.startswith(os.path.join("build", "release")):
                    data = outputs[path]
                    print(f"    {os.path.basename(path):34} {len(data):9} bytes  sha256 "
                          f"{hashlib.sha256(data).hexdigest()}", file=sys.stderr)

    def test_both_clones_make_the_same_bytes(self):
        first, second = self.unsigned
        names = sorted(first)
        self.assertEqual(names, sorted(second))
        version_files = [p for p in names if p.endswith("-setup.exe")]
        self.assertEqual(len(version_files), 1, names)
        self.assertEqual(len([p for p in names if p.endswith(".yaml")]), 3, "version, installer, default locale")
        for path in names:
            with self.subTest(file=path):
                self.assertTrue(first[path] == second[path], f"{path} differs between the clones")

    def test_the_checksums_and_the_manifest_name_the_installer_built(self):
        outputs = self.unsigned[0]
        release = os.path.join("build", "release")
        sums = outputs[os.path.join(release, "SHA256SUMS")].decode().splitlines()
        listed = dict(reversed(line.split("  ", 1)) for line in sums)
        self.assertEqual(sorted(listed), sorted(os.path.basename(p) for p in outputs
                                                if p.startswith(release) and not p.endswith("SHA256SUMS")))
        for name, digest in listed.items():
            self.assertEqual(hashlib.sha256(outputs[os.path.join(release, name)]).hexdigest(), digest, name)
        installer = next(name for name in listed if name.endswith("-setup.exe"))
        manifest = next(d for p, d in outputs.items() if p.endswith(".installer.yaml")).decode()
        self.assertIn(f"InstallerSha256: {listed[installer].upper()}", manifest)
        self.assertIn(f"/{installer}'", manifest)
        self.assertIn("InstallerType: nullsoft", manifest)

    def test_the_saver_carries_the_commit_time_and_no_folder_of_the_build(self):
        for clone, outputs in zip((self.first, self.second), self.unsigned):
            scr = os.path.join(clone.release_dir, "Duskmeadow.scr")
            data = outputs[os.path.join("build", "release", "Duskmeadow.scr")]
            self.assertEqual(pe_time_stamp(data), self.epoch)
            for folder in (self.first.root, self.second.root, SOURCE, self.work):
                for encoding in ("utf-8", "utf-16-le"):
                    self.assertNotIn(folder.encode(encoding), data, f"{folder} ({encoding}) inside {scr}")
            self.assertNotIn(b"/build/", data)

    def test_the_tests_saver_is_the_released_one_but_for_its_time_stamp(self):
        """The win64 build the Wine tests use links the same code with the link's time in the PE header."""
        tested = os.path.join(SOURCE, "build", "win64", "bin", "Duskmeadow.scr")
        if git("status", "--porcelain", "--untracked-files=no") or not os.path.isfile(tested):
            self.skipTest("the working tree differs from the commit, or has no win64 build")
        released = self.unsigned[0][os.path.join("build", "release", "Duskmeadow.scr")]
        self.assertEqual(without_time_stamp(read(tested)), without_time_stamp(released))

    def test_the_release_leaves_the_clone_clean_and_says_it_is_unsigned(self):
        for clone, (_, log) in zip((self.first, self.second), self.results):
            self.assertEqual(git("status", "--porcelain", cwd=clone.root), "")
            self.assertIn("UNSIGNED", log)

    def test_signed_with_a_throwaway_certificate(self):
        certificate = ThrowawayCertificate(tempfile.mkdtemp(prefix="cert-", dir=self.work))
        unsigned_scr = self.unsigned[0][os.path.join("build", "release", "Duskmeadow.scr")]
        for form, env in (("PKCS#12, password file", certificate.pkcs12_env()),
                          ("PEM certificate and key, password in the environment", certificate.pem_env())):
            with self.subTest(form=form):
                code, log = self.second.release(clean_env(env))
                self.assertEqual(code, 0, log[-4000:])
                self.assertNotIn(certificate.PASSWORD, log)
                self.assertIn("signed (SHA-256", log)
                release = self.second.release_dir
                installer = next(n for n in os.listdir(release) if n.endswith("-setup.exe"))
                for name in ("Duskmeadow.scr", installer):
                    ok, report = certificate.verify(os.path.join(release, name))
                    self.assertTrue(ok, f"{name}: {report}")
                stripped = os.path.join(self.work, "stripped.scr")
                subprocess.run(["osslsigncode", "remove-signature", "-in", os.path.join(release, "Duskmeadow.scr"),
                                "-out", stripped], check=True, capture_output=True)
                self.assertTrue(read(stripped) == unsigned_scr, "the signed .scr without its signature")
                os.remove(stripped)
                sums = read(os.path.join(release, "SHA256SUMS")).decode()
                for name in ("Duskmeadow.scr", installer):
                    self.assertIn(f"{hashlib.sha256(read(os.path.join(release, name))).hexdigest()}  {name}", sums)
        self.assertFalse(certificate.verify(os.path.join(self.first.release_dir, "Duskmeadow.scr"))[0],
                         "the unsigned release does not pass")


if __name__ == "__main__":
    unittest.main(verbosity=2)
