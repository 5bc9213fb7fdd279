#include "saver_host/win/host_services.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "saver_host/run_values.h"
#include "saver_host/win/host_window.h"
#include "saver_host/win/os_version.h"
#include "ui/registry.h"
#include "ui/ui_error.h"
#include "ui/win_handles.h"

namespace saver_host {
namespace {

using PwdChangePasswordProc = DWORD(WINAPI*)(LPCSTR providerName, HWND owner, DWORD reserved, DWORD flags);
using VerifyScreenSavePwdProc = BOOL(WINAPI*)(HWND owner);

// The system's password libraries are loaded from the system directory only, never from the search path.
ui::UniqueModule LoadSystemLibrary(const char* fileName) {
  return ui::UniqueModule(LoadLibraryA(SystemLibraryPath(fileName).c_str()));
}

// The entry point's address under the type the caller expects it to have.
template <typename Procedure>
Procedure EntryPoint(const ui::UniqueModule& library, const char* name) {
  return reinterpret_cast<Procedure>(reinterpret_cast<void*>(GetProcAddress(library.get(), name)));
}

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
  ui::UniqueModule library = LoadSystemLibrary(kPasswordCheckLibrary);
  if (!library) return true;
  auto verify = EntryPoint<VerifyScreenSavePwdProc>(library, kPasswordCheckEntryPoint);
  if (!verify) return true;
  // The answer is a one-byte boolean: only its low eight bits count.
  const auto answer = static_cast<DWORD>(verify(GetForegroundWindow()));
  return (answer & 0xFFu) != 0;
}

}  // namespace

std::string JoinSystemPath(const std::string& systemDirectory, const std::string& fileName) {
  if (systemDirectory.empty() || systemDirectory.back() == '\\') return systemDirectory + fileName;
  return systemDirectory + '\\' + fileName;
}

std::string SystemLibraryPath(const std::string& fileName) {
  char buffer[MAX_PATH] = {};
  UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
  // A directory longer than the buffer reports its needed size instead: there is no usable directory then.
  if (length >= MAX_PATH) length = 0;
  return JoinSystemPath(std::string(buffer, length), fileName);
}

bool SetSaverRunning(bool running) {
  UINT previous = 0;  // the system reports the previous state here; nothing reads it
  return SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0) != FALSE;
}

void ChangeSaverPassword() {
  ui::UniqueModule library = LoadSystemLibrary(kPasswordChangeLibrary);
  if (!library) return;
  auto change = EntryPoint<PwdChangePasswordProc>(library, kPasswordChangeEntryPoint);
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
