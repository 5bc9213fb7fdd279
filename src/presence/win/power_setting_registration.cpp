/*
 * Ties a window's subscription to one power setting to an object's lifetime, with the handle as
 * the only state: null means nothing to unregister.
 */
#include "presence/win/power_setting_registration.h"

#include <utility>

namespace presence {

const GUID kConsoleDisplayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
const GUID kSessionDisplayStatus{0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
const GUID kPowerSavingStatus{0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

PowerSettingRegistration::PowerSettingRegistration(HWND window, const GUID& setting)
    : handle_(RegisterPowerSettingNotification(window, &setting, DEVICE_NOTIFY_WINDOW_HANDLE)) {}

PowerSettingRegistration::~PowerSettingRegistration() {
  if (handle_) UnregisterPowerSettingNotification(handle_);
}

// The source is left with a null handle, so its destructor skips unregistering and the new owner
// alone ends the registration.
PowerSettingRegistration::PowerSettingRegistration(PowerSettingRegistration&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

}  // namespace presence
