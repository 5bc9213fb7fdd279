#pragma once
// WM_WTSSESSION_CHANGE for a window (lock, unlock, connect, disconnect of this session), for as long
// as this object lives. wtsapi32 is not one of the system's known DLLs: it comes from the system
// folder only, and stays loaded while the registration needs it.
#include <windows.h>

#include "ui/system_library.h"

namespace presence {

class SessionRegistration {
 public:
  // Not registered (false) when the library or the registration is missing or refused.
  explicit SessionRegistration(HWND window);
  ~SessionRegistration();
  SessionRegistration(const SessionRegistration&) = delete;
  SessionRegistration& operator=(const SessionRegistration&) = delete;

  explicit operator bool() const { return registered_; }

 private:
  using UnregisterProc = BOOL(WINAPI*)(HWND window);

  HWND window_;
  ui::SystemLibrary library_;
  UnregisterProc unregister_ = nullptr;
  bool registered_ = false;
};

}  // namespace presence
