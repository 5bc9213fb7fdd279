"""The shipped file itself: a 64-bit Windows GUI program of at most 10 MiB, its photographs included,
that needs no DLL besides the system's own (the C++ runtime, threads and libjpeg-turbo are linked in).
Its static imports are the system's known DLLs only, which Windows always takes from its own folder,
and the common controls, which the manifest redirects to version 6: nothing a folder beside the
program could stand in for. It never asks the system to keep the displays or the machine awake,
neither through its imports nor by name at run time."""
import os
import struct
import unittest

# HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs of Windows 7 to 11 (the ones a
# saver could use), and comctl32.
KNOWN_DLLS = {"advapi32.dll", "combase.dll", "comdlg32.dll", "gdi32.dll", "gdiplus.dll", "imm32.dll",
              "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll",
              "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "ws2_32.dll"}
MANIFEST_REDIRECTED = {"comctl32.dll"}


def read_pe(path):
    with open(path, "rb") as f:
        data = f.read()
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    assert data[pe_offset:pe_offset + 4] == b"PE\0\0", "no PE signature"
    machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe_offset + 4)
    optional = pe_offset + 24
    magic, = struct.unpack_from("<H", data, optional)
    subsystem, = struct.unpack_from("<H", data, optional + 68)
    import_rva, _ = struct.unpack_from("<II", data, optional + 112 + 8)  # data directory 1: imports
    table = optional + optional_size
    section_list = [struct.unpack_from("<8sIIII", data, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for _, vsize, vaddr, rawsize, rawptr in section_list:
            if vaddr <= rva < vaddr + max(vsize, rawsize):
                return rva - vaddr + rawptr
        raise ValueError("rva outside every section")

    dlls = []
    entry = offset(import_rva)
    while True:
        fields = struct.unpack_from("<IIIII", data, entry)
        if not any(fields):
            break
        name_at = offset(fields[3])
        dlls.append(data[name_at:data.index(b"\0", name_at)].decode("ascii").lower())
        entry += 20
    return {"size": len(data), "machine": machine, "magic": magic, "subsystem": subsystem, "dlls": dlls}


class ShippedFile(unittest.TestCase):
    def test_is_a_small_self_contained_64_bit_gui_program(self):
        pe = read_pe(os.environ["DUSK_SCR"])
        self.assertEqual(pe["machine"], 0x8664, "x86-64")
        self.assertEqual(pe["magic"], 0x20B, "PE32+")
        self.assertEqual(pe["subsystem"], 2, "Windows GUI subsystem")
        self.assertLessEqual(pe["size"], 10 * 1024 * 1024)
        self.assertIn("kernel32.dll", pe["dlls"])
        self.assertEqual([d for d in pe["dlls"] if d not in KNOWN_DLLS | MANIFEST_REDIRECTED], [],
                         "a static import Windows may look for beside the program")

    def test_never_keeps_the_system_awake(self):
        with open(os.environ["DUSK_SCR"], "rb") as f:
            data = f.read()
        # Import names and the names given to GetProcAddress both lie in the file as plain text.
        self.assertIn(b"RegisterPowerSettingNotification\0", data, "the scan must see the names the program uses")
        for name in (b"SetThreadExecutionState", b"PowerCreateRequest", b"PowerSetRequest", b"SetSuspendState"):
            self.assertNotIn(name, data, name.decode())


if __name__ == "__main__":
    unittest.main()
