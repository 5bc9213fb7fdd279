"""What the installer's end-to-end tests share: a Wine prefix of their own (build/wineprefix-install,
with its own server, so that installing and uninstalling never touch the prefix of the other tests),
installers made from the .scr under test by the release's own script, a throwaway code-signing
certificate, and the state an install changes: the registry, exported whole, and the files of the
system and program folders.

Import this module before any other of the package: it points WINEPREFIX at the installer prefix
before the session's environment is read.
"""

import contextlib
import os
import shutil
import subprocess
import tempfile

_HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("DUSK_SOURCE_DIR") or os.path.normpath(os.path.join(_HERE, "..", "..", ".."))
BUILD_DIR = os.environ.get("DUSK_BUILD_DIR") or os.path.join(SOURCE_DIR, "build", "win64")
PREFIX = os.path.join(os.path.dirname(os.path.abspath(BUILD_DIR)), "wineprefix-install")
os.environ["WINEPREFIX"] = PREFIX

from .registry import REG_BINARY  # noqa: E402
from .wine_session import HarnessError, environment, wait_until  # noqa: E402

TITLE = "Quillmarsh - Duskmeadow"
VERSION = "1.0.0"
SAVER_PATH = r"C:\windows\system32\Duskmeadow.scr"
UNINSTALL_KEY = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Duskmeadow"
UNINSTALL_PARENT = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall"
DESKTOP_KEY = r"HKEY_CURRENT_USER\Control Panel\Desktop"
MAKER_KEY = r"HKEY_CURRENT_USER\Software\Quillmarsh"
SETTINGS_KEY = MAKER_KEY + r"\Quillmarsh - Duskmeadow"
PENDING_KEY = r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager"
PENDING_VALUE = "PendingFileRenameOperations"
SAVER = "SCRNSAVE.EXE"
ACTIVE = "ScreenSaveActive"
# Exit code 3010 (a restart finishes the work) as a Unix exit status keeps its low byte.
REBOOT_REQUIRED = 3010 & 0xFF

TIMEOUT = 60.0


def _wine_env(extra=None):
    return environment().wine_env(extra)


def wine(*args, timeout=TIMEOUT, check=True):
    """Runs a Windows program of the prefix (reg, wineboot, an installer) to its end: (exit code, output)."""
    try:
        done = subprocess.run(["wine", *args], stdin=subprocess.DEVNULL, capture_output=True, env=_wine_env(),
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError(f"wine {' '.join(args)} did not end within {timeout:.0f} s")
    output = done.stdout.decode("utf-8", "replace")
    if check and done.returncode != 0:
        raise HarnessError(f"wine {' '.join(args)}: exit code {done.returncode}, "
                             f"{done.stderr.decode('utf-8', 'replace')[-2000:]}")
    return done.returncode, output


# ---------------------------------------------------------------- the prefix and its server

class Session:
    """The installer prefix (made once), a persistent server for it and a program that holds its
    desktop, as scripts/lib/session.sh does for the main prefix; stopped by the PIDs started here."""

    def __init__(self):
        self.server = None
        self.keeper = None

    def start(self):
        made = subprocess.run([os.path.join(SOURCE_DIR, "scripts", "lib", "make-wine-prefix"), PREFIX],
                              capture_output=True, text=True, timeout=600)
        if made.returncode != 0:
            raise HarnessError(f"cannot make the installer prefix: {made.stderr[-2000:]}")
        self.server = subprocess.Popen(["wineserver", "-f", "-p"], stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=_wine_env())
        subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=_wine_env(), timeout=TIMEOUT)
        if self.server.poll() is not None:
            self.server = None  # a server of this prefix ran already: used, and left alone
        keeper = os.path.join(BUILD_DIR, "bin", "dusk_desktop_keeper.exe")
        if os.path.isfile(keeper):
            self.keeper = subprocess.Popen(["wine", keeper], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL, env=_wine_env())

    def stop(self):
        if self.server and self.server.poll() is None:
            subprocess.run(["wineserver", "-k"], env=_wine_env(), timeout=TIMEOUT)
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.server.wait(timeout=TIMEOUT)
        for process in (self.keeper,):
            if process and process.poll() is None:
                process.kill()
                process.wait(timeout=10)


def unix_path(windows_path):
    return os.path.join(PREFIX, "dosdevices", "c:", windows_path[2:].replace("\\", "/").lstrip("/"))


SYSTEM_DIR = unix_path(r"C:\windows\system32")
PROGRAM_FILES = unix_path(r"C:\Program Files")
INSTALL_DIR = os.path.join(PROGRAM_FILES, "Quillmarsh", "Duskmeadow")
INSTALLED_SCR = os.path.join(SYSTEM_DIR, "Duskmeadow.scr")


def apply_registry(keys_removed=(), values=None):
    """Removes keys and sets or removes values ({key: {name: str or None}}) in one run of reg import."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    for key in keys_removed:
        lines += [f"[-{key}]", ""]
    for key, named in (values or {}).items():
        lines.append(f"[{key}]")
        for name, value in named.items():
            text = "-" if value is None else '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
            lines.append(f'"{name}"={text}')
        lines.append("")
    with tempfile.TemporaryDirectory(prefix="dusk-reg-") as folder:
        path = os.path.join(folder, "change.reg")
        with open(path, "w", newline="\r\n") as file:
            file.write("\n".join(lines) + "\n")
        wine("reg", "import", environment().windows_path(path))


def reset(desktop=None):
    """Nothing of the product in the prefix, no pending renames, and the user's screen-saver values
    as `desktop` gives them (a string each, None for one that is not there): each test starts from a
    clean machine."""
    with contextlib.suppress(FileNotFoundError):
        os.remove(INSTALLED_SCR)
    shutil.rmtree(os.path.join(PROGRAM_FILES, "Quillmarsh"), ignore_errors=True)
    apply_registry([UNINSTALL_KEY, MAKER_KEY], {PENDING_KEY: {PENDING_VALUE: None}, DESKTOP_KEY: desktop or {}})


def set_desktop(values):
    """The user's screen-saver values: a string each, or None for a value that is not there."""
    apply_registry(values={DESKTOP_KEY: values})


# ---------------------------------------------------------------- installers

def make_installer(scr, out, version=None, env=None):
    """An installer of `scr` made by scripts/lib/make-installer (optionally as another version)."""
    command = [os.path.join(SOURCE_DIR, "scripts", "lib", "make-installer"), "--scr", scr, "--out", out]
    if version:
        command += ["--version", version]
    done = subprocess.run(command, capture_output=True, text=True, timeout=300, env={**os.environ, **(env or {})})
    if done.returncode != 0:
        raise HarnessError(f"make-installer failed: {done.stderr[-3000:]}")
    return out


def install(installer, timeout=TIMEOUT):
    """Runs an installer silently, as winget does; its exit code."""
    code, _ = wine(environment().windows_path(installer), "/S", timeout=timeout, check=False)
    return code


def uninstall_quietly():
    """Runs the entry's quiet uninstall command, as Apps and winget do. The uninstaller starts a
    copy of itself from the temporary folder and ends at once; the copy removes the entry last."""
    command = values(UNINSTALL_KEY)["quietuninstallstring"]
    program, _, rest = command[1:].partition('"')
    wine(program, *rest.split(), check=False)
    wait_until(lambda: not key_exists(UNINSTALL_KEY), timeout=TIMEOUT, interval=0.2,
                 what="the uninstaller to remove the entry")


def restart():
    """What Windows does at the next start that concerns these tests: renames and deletions waiting for it."""
    wine("wineboot", "-r")


# ---------------------------------------------------------------- the registry

def _reg_string(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append(text[i + 1])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def _reg_value(text):
    """A value of a .reg file: str, int (dword) or (type, bytes) for the hex forms."""
    if text.startswith('"') and text.endswith('"'):
        return _reg_string(text[1:-1])
    if text.startswith("dword:"):
        return int(text[6:], 16)
    if text.startswith("hex"):
        kind, _, data = text.partition(":")
        type_ = int(kind[4:-1], 16) if kind.startswith("hex(") else REG_BINARY
        return type_, bytes(int(b, 16) for b in data.replace(" ", "").split(",") if b)
    raise HarnessError(f"unexpected registry value {text!r}")


def parse_reg(text):
    """A .reg file as {(key, value name): value}; (key, None) marks each key, "" names a default value.
    Key and value names in lower case (the registry compares them so)."""
    entries, key = {}, None
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        while line.endswith("\\") and i + 1 < len(lines):
            i += 1
            line = line[:-1] + lines[i].strip()
        i += 1
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1].lower()
            entries[(key, None)] = ""
        elif key and line.startswith("@="):
            entries[(key, "")] = _reg_value(line[2:])
        elif key and line.startswith('"'):
            j = 1
            while line[j] != '"':
                j += 2 if line[j] == "\\" else 1
            entries[(key, _reg_string(line[1:j]).lower())] = _reg_value(line[j + 2:])
    return entries


def export(key):
    """Every key and value under `key` (nothing when it does not exist)."""
    with tempfile.TemporaryDirectory(prefix="dusk-reg-") as folder:
        path = os.path.join(folder, "export.reg")
        code, _ = wine("reg", "export", key, environment().windows_path(path), "/y", check=False)
        if code != 0:
            return {}
        with open(path, "rb") as file:
            data = file.read()
    return parse_reg(data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8"))


def values(key):
    """The values of one key, {lower-case name: value}; {} when it does not exist."""
    lowered = key.lower()
    return {name: value for (k, name), value in export(key).items() if k == lowered and name is not None}


def key_exists(key):
    return (key.lower(), None) in export(key)


def registry(whole_machine=False):
    """The user's whole registry and the machine's software keys (or only its uninstall entries)."""
    state = export("HKEY_CURRENT_USER")
    state.update(export(r"HKEY_LOCAL_MACHINE\Software" if whole_machine else UNINSTALL_PARENT))
    return state


def changes(before, after):
    """{(key, name): (before, after)} for every entry that differs (None: not there)."""
    return {entry: (before.get(entry), after.get(entry)) for entry in before.keys() | after.keys()
            if before.get(entry) != after.get(entry)}


def entries_named(title):
    """The uninstall entries whose display name is `title`."""
    found = set()
    for (key, name), value in export(UNINSTALL_PARENT).items():
        if name == "displayname" and value == title:
            found.add(key)
    return found


def pending_operations():
    """The paths waiting for the next start (renamed or deleted then), as Unix paths in lower case."""
    value = values(PENDING_KEY).get(PENDING_VALUE.lower())
    if value is None:
        return []
    _, data = value
    names = data.decode("utf-16-le").split("\0")
    return [unix_path(name[4:]).lower() if name.startswith("\\??\\") else name.lower() for name in names if name]


# ---------------------------------------------------------------- files

def files():
    """The names in the system folder and every path under Program Files."""
    program_files = set()
    for folder, subfolders, names in os.walk(PROGRAM_FILES):
        for name in subfolders + names:
            program_files.add(os.path.relpath(os.path.join(folder, name), PROGRAM_FILES))
    return {"system32": {name.lower() for name in os.listdir(SYSTEM_DIR)}, "program_files": program_files}


def read(path):
    with open(path, "rb") as file:
        return file.read()


# ---------------------------------------------------------------- signing

def sign(paths, env):
    """Signs files in place with scripts/lib/sign-file."""
    done = subprocess.run([os.path.join(SOURCE_DIR, "scripts", "lib", "sign-file"), *paths], capture_output=True,
                          text=True, timeout=300, env={**os.environ, **env})
    if done.returncode != 0:
        raise HarnessError(f"sign-file failed: {done.stderr[-3000:]}")


def remove_signature(path, out):
    done = subprocess.run(["osslsigncode", "remove-signature", "-in", path, "-out", out], capture_output=True,
                          text=True, timeout=120)
    if done.returncode != 0:
        raise HarnessError(f"osslsigncode remove-signature failed: {done.stdout}{done.stderr}")
    return read(out)
