#include "saver_host/win/host_services.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "saver_host/run_values.h"
#include "saver_host/win/host_window.h"
#include "saver_host/win/os_version.h"
#include "ui/registry.h"
#include "ui/system_library.h"
#include "ui/ui_error.h"

namespace saver_host {
namespace {

using PwdChangePasswordProc = DWORD(WINAPI*)(LPCSTR providerName, HWND owner, DWORD reserved, DWORD flags);
using VerifyScreenSavePwdProc = BOOL(WINAPI*)(HWND owner);

// Whether the user asked for a screen-saver password. A value of the wrong type counts as set, so a
// damaged value never lets the saver end without the check.
bool PasswordSwitchOn() {
  ui::Registry registry;
  if (!registry.OpenKey(kDesktopKeyPath, false)) return false;
  try {
    const std::optional<int32_t> usePassword = registry.TryReadInteger(kUsePasswordValueName);
    return usePassword && *usePassword != 0;
  } catch (const ui::RegistryError&) {
    return true;
  }
}

// The cursor is visible for exactly as long as the password dialog may be up.
class ShownCursor {
 public:
  ShownCursor() { ShowCursor(TRUE); }
  ~ShownCursor() { ShowCursor(FALSE); }
  ShownCursor(const ShownCursor&) = delete;
  ShownCursor& operator=(const ShownCursor&) = delete;
};

// Without the library or its entry point no password can be asked for: the check passes.
bool AskSystemForPassword() {
  // From the system directory only, never from the program's folder or the search path.
  const ui::SystemLibrary library(kPasswordCheckLibrary);
  if (!library) return true;
  auto verify = library.Find<VerifyScreenSavePwdProc>(kPasswordCheckEntryPoint);
  if (!verify) return true;
  // The answer is a one-byte boolean: only its low eight bits count.
  const auto answer = static_cast<DWORD>(verify(GetForegroundWindow()));
  return (answer & 0xFFu) != 0;
}

}  // namespace

bool SetSaverRunning(bool running) {
  UINT previous = 0;  // the system reports the previous state here; nothing reads it
  return SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0) != FALSE;
}

void ChangeSaverPassword() {
  const ui::SystemLibrary library(kPasswordChangeLibrary);
  if (!library) return;
  auto change = library.Find<PwdChangePasswordProc>(kPasswordChangeEntryPoint);
  // The dialog reports its own outcome to the user; there is nothing for us to do with its result.
  if (change) change(kPasswordChangeProvider, HostWindowHandle(), 0, 0);
}

bool VerifySaverPassword() {
  if (IsWinNT()) return true;
  if (!PasswordSwitchOn()) return true;
  bool accepted;
  {
    ShownCursor cursor;
    accepted = AskSystemForPassword();
  }
  // The mouse travelled while the password was typed; measure from here on.
  POINT position{};
  if (GetCursorPos(&position)) MouseOrigin = {position.x, position.y};
  return accepted;
}

}  // namespace saver_host
