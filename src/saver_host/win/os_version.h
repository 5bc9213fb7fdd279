#pragma once
// Which Windows family the program runs on (the Tools unit's platform test).

#include <windows.h>

namespace saver_host {

// Fills `info` (zeroed, its size field set) from GetVersionExA; false when the call fails.
bool GetOSVersion(OSVERSIONINFOA& info);

// True on the NT family; false on Windows 9x and when the version cannot be read.
bool IsWinNT();

}  // namespace saver_host
