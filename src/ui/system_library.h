#pragma once
// Libraries that are not among the system's known DLLs (winmm, dwmapi, wtsapi32, powrprof ...) are
// loaded at run time from the system folder only: a DLL of the same name lying beside the program
// (a Downloads folder) is never loaded.
#include <windows.h>

#include "ui/win_handles.h"

namespace ui {

// First thing in the process: every later load, the system's own included, searches only the system
// folder and the program's own image, not the current or the program's folder. Missing on a
// Windows 7 without its 2011 loader update, where the loads below still take full system paths.
void NarrowLibrarySearchToSystem();

class SystemLibrary {
 public:
  // fileName: a bare name such as L"dwmapi.dll". Not loaded (false) when the system lacks it.
  explicit SystemLibrary(const wchar_t* fileName);

  explicit operator bool() const { return static_cast<bool>(module_); }

  // The entry point under the type the caller expects, or null when the library or it is missing.
  template <typename Procedure>
  Procedure Find(const char* name) const {
    if (!module_) return nullptr;
    return reinterpret_cast<Procedure>(reinterpret_cast<void*>(GetProcAddress(module_.get(), name)));
  }

 private:
  UniqueModule module_;
};

}  // namespace ui
