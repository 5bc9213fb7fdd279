#pragma once
// One power setting whose changes the system sends to a window as WM_POWERBROADCAST /
// PBT_POWERSETTINGCHANGE (the first one at once, with the current value), for as long as this
// object lives.
#include <windows.h>

namespace presence {

// The settings the show follows, as winnt.h names them (not every MinGW header has them).
extern const GUID kConsoleDisplayState;   // GUID_CONSOLE_DISPLAY_STATE
extern const GUID kSessionDisplayStatus;  // GUID_SESSION_DISPLAY_STATUS, Windows 8 and later
extern const GUID kPowerSavingStatus;     // GUID_POWER_SAVING_STATUS (battery or energy saver)

class PowerSettingRegistration {
 public:
  // Not registered (false) when the system refuses: an older Windows that lacks the setting.
  PowerSettingRegistration(HWND window, const GUID& setting);
  ~PowerSettingRegistration();
  PowerSettingRegistration(PowerSettingRegistration&& other) noexcept;
  PowerSettingRegistration& operator=(PowerSettingRegistration&&) = delete;
  PowerSettingRegistration(const PowerSettingRegistration&) = delete;
  PowerSettingRegistration& operator=(const PowerSettingRegistration&) = delete;

  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HPOWERNOTIFY handle_;
};

}  // namespace presence
