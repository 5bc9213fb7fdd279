#pragma once
// Whether anybody can see the show, and how many frames a second are worth sending: the displays'
// state, the session's (locked, disconnected, remote) and the power plan's saver, as the system
// reports them one change at a time, turned into what the views do. Nothing drawn while the displays
// are off or the session is locked or disconnected; in a remote session every frame travels over
// the network, and with the battery saver on every frame costs charge, so transitions run slower there.
#include <cstdint>

namespace presence {

// As the system reports a display: the Data of GUID_CONSOLE_DISPLAY_STATE and
// GUID_SESSION_DISPLAY_STATUS.
enum class DisplayState : uint32_t { Off = 0, On = 1, Dimmed = 2 };

// Any value the system may add later counts as on: only a display known to be off stops the show.
DisplayState DisplayStateFrom(uint32_t data);

// The codes of WM_WTSSESSION_CHANGE (wtsapi32.h) that matter here.
enum SessionChange : uint32_t {
  kConsoleConnect = 1,
  kConsoleDisconnect = 2,
  kRemoteConnect = 3,
  kRemoteDisconnect = 4,
  kSessionLock = 7,
  kSessionUnlock = 8,
};

// What the views do: rest (no frame at all), or play transitions with at most `frameCap` frames a
// second (0: as many as the display shows).
struct Drawing {
  bool paused = false;
  int frameCap = 0;
  bool operator==(const Drawing&) const = default;
};

class PresencePolicy {
 public:
  static constexpr int kRemoteFrameCap = 15;
  static constexpr int kPowerSavingFrameCap = 30;

  // A session that is remote from the start (SM_REMOTESESSION).
  explicit PresencePolicy(bool remote = false) : remote_(remote) {}

  // The console's displays (every Windows from 7 on sends this).
  void ConsoleDisplay(DisplayState state) { console_ = state; }
  // The session's displays (Windows 8 and later): once reported, it decides, since in a remote
  // session the console's monitor says nothing of what the user sees.
  void SessionDisplay(DisplayState state) {
    session_ = state;
    sessionReported_ = true;
  }
  // WM_WTSSESSION_CHANGE; codes that say nothing of who can see the show are ignored.
  void SessionChanged(uint32_t code);
  // GUID_POWER_SAVING_STATUS: battery saver (energy saver on Windows 11) on or off.
  void PowerSaving(bool on) { powerSaving_ = on; }

  Drawing Now() const;

 private:
  DisplayState console_ = DisplayState::On;
  DisplayState session_ = DisplayState::On;
  bool sessionReported_ = false;
  bool locked_ = false;
  bool disconnected_ = false;
  bool remote_;
  bool powerSaving_ = false;
};

}  // namespace presence
