/*
 * Keeps the latest reported states as separate flags and derives the drawing decision from them on
 * demand. SessionChanged and the setters only store, while Now combines the flags without changing
 * them.
 */
#include "presence/presence_policy.h"

#include <algorithm>

namespace presence {

DisplayState DisplayStateFrom(uint32_t data) {
  return data == uint32_t(DisplayState::Off) ? DisplayState::Off
         : data == uint32_t(DisplayState::Dimmed) ? DisplayState::Dimmed
                                                  : DisplayState::On;
}

void PresencePolicy::SessionChanged(uint32_t code) {
  switch (code) {
    case kSessionLock:
      locked_ = true;
      break;
    case kSessionUnlock:
      locked_ = false;
      break;
    case kConsoleDisconnect:
    case kRemoteDisconnect:
      disconnected_ = true;
      break;
    case kConsoleConnect:
      // Back at the machine's own monitors.
      disconnected_ = false;
      remote_ = false;
      break;
    case kRemoteConnect:
      // The same session, now seen over the network.
      disconnected_ = false;
      remote_ = true;
      break;
    default:
      break;
  }
}

Drawing PresencePolicy::Now() const {
  // Once the session's displays have been reported, later console reports are still stored but no
  // longer decide.
  const DisplayState display = sessionReported_ ? session_ : console_;
  if (display == DisplayState::Off || locked_ || disconnected_) return Drawing{true, 0};
  int cap = 0;
  if (remote_) cap = kRemoteFrameCap;
  // A cap of 0 means unlimited, so a plain min would lift the limit: saver alone gives 30, with
  // remote min(15, 30) = 15.
  if (powerSaving_) cap = cap ? std::min(cap, kPowerSavingFrameCap) : kPowerSavingFrameCap;
  return Drawing{false, cap};
}

}  // namespace presence
