#pragma once
// The screen-saver host services of the Windows 9x conventions: the running flag and the
// screen-saver password check (the password change is declared with the run paths).

#include <string>

#include "saver_host/host_services.h"

namespace saver_host {

// Tells the system whether a screen saver runs (SPI_SETSCREENSAVERRUNNING, nothing saved or broadcast).
// Returns what the system call said; callers may ignore it.
bool SetSaverRunning(bool running);

// True when the saver may end: always on the NT family; on Windows 9x when no screen-saver password
// is set or the system's password dialog accepted the entry. Resets MouseOrigin whenever it asked.
bool VerifySaverPassword();

// The Windows 9x password libraries and their entry points.
inline constexpr wchar_t kPasswordChangeLibrary[] = L"MPR.DLL";
inline constexpr char kPasswordChangeEntryPoint[] = "PwdChangePasswordA";
inline constexpr char kPasswordChangeProvider[] = "SCRSAVE";
inline constexpr wchar_t kPasswordCheckLibrary[] = L"PASSWORD.CPL";
inline constexpr char kPasswordCheckEntryPoint[] = "VerifyScreenSavePwd";

// Where the system keeps the password switch (HKEY_CURRENT_USER).
inline constexpr char kDesktopKeyPath[] = "Control Panel\\desktop";
inline constexpr char kUsePasswordValueName[] = "ScreenSaveUsePassword";

}  // namespace saver_host
