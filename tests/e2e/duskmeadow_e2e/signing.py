"""A throwaway code-signing certificate for the tests that sign: made with openssl for one run, never
kept. Shared by the installer's end-to-end tests and tests/release/check_release.py (it needs nothing
else of the package)."""

import os
import subprocess


class ThrowawayCertificate:
    """A self-signed code-signing certificate: the PEM certificate and its encrypted key, the same
    as a PKCS#12 file, and the password in a file of its own, all inside `folder`."""

    PASSWORD = "throwaway-Pa55word"

    def __init__(self, folder):
        self.folder = folder
        self.cert = os.path.join(folder, "cert.pem")
        self.key = os.path.join(folder, "key.pem")
        self.pkcs12 = os.path.join(folder, "cert.p12")
        self.password_file = os.path.join(folder, "password")
        with open(self.password_file, "w") as file:
            file.write(self.PASSWORD)
        # (openssl reads one line a use from a file named twice: the password goes through the environment.)
        password = "env:DUSK_THROWAWAY_PASSWORD"
        self._openssl("req", "-x509", "-newkey", "rsa:2048", "-sha256", "-days", "2", "-subj",
                      "/CN=Duskmeadow throwaway test signer", "-addext", "extendedKeyUsage=codeSigning",
                      "-addext", "keyUsage=digitalSignature", "-keyout", self.key, "-out", self.cert,
                      "-passout", password)
        self._openssl("pkcs12", "-export", "-in", self.cert, "-inkey", self.key, "-passin", password,
                      "-passout", password, "-out", self.pkcs12)

    @staticmethod
    def _openssl(*args):
        env = {**os.environ, "DUSK_THROWAWAY_PASSWORD": ThrowawayCertificate.PASSWORD}
        done = subprocess.run(["openssl", *args], capture_output=True, text=True, timeout=120, env=env)
        if done.returncode != 0:
            raise RuntimeError(f"openssl {args[0]} failed: {done.stderr[-2000:]}")

    def pkcs12_env(self):
        """scripts/lib/sign-file's variables for the PKCS#12 file, its password in a file."""
        return {"DUSK_SIGN_PKCS12": self.pkcs12, "DUSK_SIGN_PASSWORD_FILE": self.password_file}

    def pem_env(self):
        """scripts/lib/sign-file's variables for the PEM certificate and key, the password itself."""
        return {"DUSK_SIGN_CERT": self.cert, "DUSK_SIGN_KEY": self.key, "DUSK_SIGN_PASSWORD": self.PASSWORD}

    def verify(self, path):
        """osslsigncode's verdict on a file's signature against this certificate: (ok, its report)."""
        done = subprocess.run(["osslsigncode", "verify", "-CAfile", self.cert, "-in", path], capture_output=True,
                              text=True, timeout=120)
        return done.returncode == 0, done.stdout + done.stderr
