"""The registry of the Wine prefix under HKEY_CURRENT_USER, read and written through the probe, byte
for byte and type for type."""

import contextlib

from .wine_processes import probe

# Registry types (winnt.h).
REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD = 0, 1, 2, 3, 4


class RegValue:
    """A registry value exactly as stored: its type and its bytes (a string's as the UTF-16 the
    registry keeps, with its terminator)."""

    def __init__(self, type_, data=b""):
        self.type, self.data = type_, bytes(data)

    @staticmethod
    def string(text, type_=REG_SZ):
        return RegValue(type_, text.encode("utf-16-le") + b"\0\0")

    @staticmethod
    def dword(number):
        return RegValue(REG_DWORD, (number & 0xFFFFFFFF).to_bytes(4, "little"))

    def text(self):
        text = self.data[:len(self.data) // 2 * 2].decode("utf-16-le", "replace")
        return text.split("\0", 1)[0]

    def __eq__(self, other):
        return isinstance(other, RegValue) and (self.type, self.data) == (other.type, other.data)

    def __repr__(self):
        return f"RegValue(type={self.type}, data={self.data!r})"


def reg_get(key, name):
    """The value under HKEY_CURRENT_USER\\key ("" or "@" names the default value); None when absent."""
    answer = probe("reg-get", key, name or "@")
    if not answer["exists"]:
        return None
    return RegValue(answer["type"], bytes.fromhex(answer["hex"]))


def reg_key_exists(key):
    return probe("reg-get", key, "@")["keyExists"]


def reg_set(key, name, value):
    probe("reg-set", key, name or "@", value.type, value.data.hex())


def reg_delete(key, name):
    probe("reg-delete", key, name or "@")


def reg_delete_key(key):
    probe("reg-delete-key", key)


@contextlib.contextmanager
def registry_restored(*entries):
    """Puts each (key, value name) back as it was afterwards, removing keys the test created."""
    saved = []
    for key, name in entries:
        parts = key.split("\\")
        missing_root = None
        for depth in range(len(parts), 0, -1):
            candidate = "\\".join(parts[:depth])
            if reg_key_exists(candidate):
                break
            missing_root = candidate
        saved.append((key, name, reg_get(key, name), missing_root))
    try:
        yield
    finally:
        for key, name, value, missing_root in reversed(saved):
            if missing_root:
                reg_delete_key(missing_root)
            elif value is None:
                reg_delete(key, name)
            else:
                reg_set(key, name, value)
