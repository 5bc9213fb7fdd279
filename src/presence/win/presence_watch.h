#pragma once
// Follows, for one window of the program, what the system tells of the displays, the session and
// the power saver, and reports each change of what the views are to do. The registrations last as
// long as the watch; one the system refuses only leaves that state as it was (the show as without it).
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "presence/presence_policy.h"
#include "presence/win/power_setting_registration.h"
#include "presence/win/session_registration.h"

namespace presence {

class PresenceWatch {
 public:
  using Changed = std::function<void(const Drawing&)>;

  // Registers `window` for the notifications; `changed` hears of every change of Now() from then on
  // (the system sends the current power settings at once, as the first notification).
  PresenceWatch(HWND window, Changed changed);
  PresenceWatch(const PresenceWatch&) = delete;
  PresenceWatch& operator=(const PresenceWatch&) = delete;

  // WM_POWERBROADCAST and WM_WTSSESSION_CHANGE of the window: true when it was one of them, with
  // the result the system expects in `result`. Anything else is left to the caller.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  Drawing Now() const { return policy_.Now(); }

 private:
  void PowerSettingChanged(const POWERBROADCAST_SETTING& setting);
  void Report();

  PresencePolicy policy_;
  Changed changed_;
  Drawing reported_;
  std::vector<PowerSettingRegistration> powerSettings_;
  std::optional<SessionRegistration> session_;
};

}  // namespace presence
