"""What the end-to-end tests of the ends of a run share: the whole state a run may touch (the two
browser settings, every value of the program's settings key, the temporary folder), taken before a
run and compared after it, and the run records the program keeps under its settings key."""

import os

from . import registry, wine_processes, wine_session
from .saver import SaverTestCase, SETTINGS_KEY, SOUND_KEY, TRANSITIONS_KEY, TRANSITIONS_VALUE

RECORD_PREFIX = "Run "


def settings_values():
    """Every value of the settings key: name -> RegValue (type and bytes); None without the key."""
    answer = wine_processes.probe("reg-values", SETTINGS_KEY)
    if not answer["keyExists"]:
        return None
    return {v["name"]: registry.RegValue(v["type"], bytes.fromhex(v["hex"])) for v in answer["values"]}


def records():
    """The run records now under the settings key: value name -> RegValue."""
    return {name: value for name, value in (settings_values() or {}).items() if name.startswith(RECORD_PREFIX)}


def record_fields(value):
    """A record's text as a dict of its fields."""
    return dict(line.split("=", 1) for line in value.text().split("\n"))


class SystemState:
    """What a run may change, exactly: compared type for type and byte for byte."""

    def __init__(self, temp_dir):
        self.sound = registry.reg_get(SOUND_KEY, "")
        self.transitions = registry.reg_get(TRANSITIONS_KEY, TRANSITIONS_VALUE)
        self.settings = settings_values()
        self.temp = sorted(os.listdir(temp_dir))

    def differences(self, other):
        found = []
        for field in ("sound", "transitions", "settings", "temp"):
            mine, theirs = getattr(self, field), getattr(other, field)
            if mine != theirs:
                found.append(f"{field}: before {mine!r}, now {theirs!r}")
        return found


class CleanEndTestCase(SaverTestCase):
    """The saver's seeded browser settings, and program settings that exist before every run, so
    that nothing a run adds can hide."""

    def setUp(self):
        super().setUp()
        self._restore.enter_context(registry.registry_restored((SETTINGS_KEY, "ActiveTabSheet")))
        registry.reg_set(SETTINGS_KEY, "Effect", registry.RegValue.dword(5))
        registry.reg_set(SETTINGS_KEY, "ActiveTabSheet", registry.RegValue.dword(2))
        for name in records():
            registry.reg_delete(SETTINGS_KEY, name)
        self.addCleanup(self._remove_records)

    def _remove_records(self):
        for name in records():
            registry.reg_delete(SETTINGS_KEY, name)

    def state(self):
        return SystemState(self.temp_dir)

    def assert_state_is(self, before, when):
        self.assertEqual(before.differences(self.state()), [], when)

    def wait_for_slide_files(self, before, timeout=10):
        """The photo and page file of the run's first slide (name -> path)."""
        return wine_session.wait_until(lambda: (lambda f: f if len(f) == 2 else None)(self.new_temp_files(before)),
                            timeout=timeout, what="the photo and page files of the first slide")

    def kill(self, process):
        """kill -9 of the Wine process: no code of the program runs any more."""
        process.popen.kill()
        process.popen.wait(timeout=10)
