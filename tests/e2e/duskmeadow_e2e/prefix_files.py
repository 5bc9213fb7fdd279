"""Files of the Wine prefix and of the test: the user's temporary folder, a file put in place for a
test, a scratch folder."""

import contextlib
import os
import shutil
import tempfile

from .wine_processes import probe
from .wine_session import environment


def temp_dir():
    """The Windows user's temporary folder as a Unix path."""
    return environment().unix_path(probe("temp-path")["path"])


@contextlib.contextmanager
def file_installed(source, target):
    """Copies `source` to `target` for the duration (any file there is put back afterwards)."""
    backup = None
    if os.path.exists(target):
        backup = target + ".e2e-backup"
        os.replace(target, backup)
    try:
        shutil.copyfile(source, target)
        yield target
    finally:
        with contextlib.suppress(FileNotFoundError):
            os.remove(target)
        if backup:
            os.replace(backup, target)


@contextlib.contextmanager
def scratch_dir():
    """A temporary Unix folder, reachable by Windows programs through environment().windows_path."""
    path = tempfile.mkdtemp(prefix="dusk-e2e-")
    try:
        yield path
    finally:
        shutil.rmtree(path, ignore_errors=True)
