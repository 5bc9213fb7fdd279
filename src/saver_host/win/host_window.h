#pragma once
// Window handles travel as signed 32-bit values (the command line, HostWindow). A 64-bit handle keeps
// only its low 32 bits significant and is sign-extended, so these conversions lose nothing.

#include <windows.h>

#include <cstdint>

#include "saver_host/run_values.h"

namespace saver_host {

inline HWND WindowHandleFromInt32(int32_t value) { return reinterpret_cast<HWND>(static_cast<intptr_t>(value)); }

inline int32_t Int32FromWindowHandle(HWND window) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(window)); }

// The preview window, or the owner of the dialog; nullptr when the command line named none.
inline HWND HostWindowHandle() { return WindowHandleFromInt32(HostWindow); }

}  // namespace saver_host
