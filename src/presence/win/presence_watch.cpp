/*
 * Turns window messages into policy updates and tells the callback when the outcome changes.
 * HandleMessage picks out the two messages, the policy stores the new state, and Report compares
 * its decision with the last one reported.
 */
#include "presence/win/presence_watch.h"

#include <cstring>
#include <utility>

namespace presence {
namespace {

// Data is a byte array, so the value is copied out rather than read through a cast pointer.
DWORD SettingValue(const POWERBROADCAST_SETTING& setting) {
  DWORD value = 0;
  std::memcpy(&value, setting.Data, sizeof value);
  return value;
}

}  // namespace

// reported_ starts from policy_.Now(), which relies on policy_ being declared, and so initialized,
// before it.
PresenceWatch::PresenceWatch(HWND window, Changed changed)
    : policy_(GetSystemMetrics(SM_REMOTESESSION) != 0), changed_(std::move(changed)), reported_(policy_.Now()) {
  for (const GUID* setting : {&kConsoleDisplayState, &kSessionDisplayStatus, &kPowerSavingStatus}) {
    PowerSettingRegistration registration(window, *setting);
    if (registration) powerSettings_.push_back(std::move(registration));
  }
  session_.emplace(window);
}

bool PresenceWatch::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_POWERBROADCAST) {
    if (wParam == PBT_POWERSETTINGCHANGE && lParam) {
      PowerSettingChanged(*reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam));
    }
    result = TRUE;  // no power event is ever refused
    return true;
  }
  if (message == WM_WTSSESSION_CHANGE) {
    policy_.SessionChanged(static_cast<uint32_t>(wParam));
    Report();
    result = 0;
    return true;
  }
  return false;
}

void PresenceWatch::PowerSettingChanged(const POWERBROADCAST_SETTING& setting) {
  // A shorter payload would make SettingValue read past its end.
  if (setting.DataLength < sizeof(DWORD)) return;
  const DWORD value = SettingValue(setting);
  if (IsEqualGUID(setting.PowerSetting, kConsoleDisplayState)) {
    policy_.ConsoleDisplay(DisplayStateFrom(value));
  } else if (IsEqualGUID(setting.PowerSetting, kSessionDisplayStatus)) {
    policy_.SessionDisplay(DisplayStateFrom(value));
  } else if (IsEqualGUID(setting.PowerSetting, kPowerSavingStatus)) {
    policy_.PowerSaving(value != 0);
  } else {
    return;
  }
  Report();
}

void PresenceWatch::Report() {
  const Drawing now = policy_.Now();
  // Different states can give the same decision: locking while the displays are off stays {true,
  // 0}, so the callback is not called.
  if (now == reported_) return;
  reported_ = now;
  if (changed_) changed_(now);
}

}  // namespace presence
