/*
 * Checks how a PresencePolicy turns a sequence of display, session and power reports into one
 * drawing decision: paused or not, and under which frame cap. Small factories wrap each report in
 * a closure, so a table row can hold a whole history as data. Each row builds its own policy,
 * replays its events in order and compares only the decision that stands at the end. A second test
 * covers the conversion of raw display numbers to DisplayState.
 */
#include "presence/presence_policy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace presence {
namespace {

using Event = std::function<void(PresencePolicy&)>;

// The state is captured by value, since the closure runs long after this call has returned.
Event Console(DisplayState state) {
  return [state](PresencePolicy& p) { p.ConsoleDisplay(state); };
}
Event Session(DisplayState state) {
  return [state](PresencePolicy& p) { p.SessionDisplay(state); };
}
Event Change(uint32_t code) {
  return [code](PresencePolicy& p) { p.SessionChanged(code); };
}
Event Saver(bool on) {
  return [on](PresencePolicy& p) { p.PowerSaving(on); };
}

// A frame cap of 0 goes with both free and paused drawing, so a paused policy is expected to
// report 0 even when a remote session or battery saver would set a cap.
constexpr Drawing kFree{false, 0};
constexpr Drawing kPaused{true, 0};
constexpr Drawing kRemote{false, PresencePolicy::kRemoteFrameCap};
constexpr Drawing kSaving{false, PresencePolicy::kPowerSavingFrameCap};

struct Case {
  std::string name;
  // Goes to the policy's constructor, before any event is replayed.
  bool remoteAtStart;
  std::vector<Event> events;
  Drawing expected;
};

TEST(PresencePolicy, TurnsStatesIntoPauseOrFrameCap) {
  using enum DisplayState;
  // Reasons to pause add up, and each must end by itself. After lock, remote disconnect and
  // unlock, the disconnect still holds, so the row expects a pause; a remote connect then lifts it
  // and leaves the remote cap. Display reports have a rank instead: once the session's display has
  // reported, a later console report changes nothing.
  const std::vector<Case> cases = {
      {"nothing reported", false, {}, kFree},
      {"displays off", false, {Console(Off)}, kPaused},
      {"displays dimmed: still seen", false, {Console(Off), Console(Dimmed)}, kFree},
      {"displays on again", false, {Console(Off), Console(On)}, kFree},
      {"the session's display decides once it reports", false, {Console(Off), Session(On)}, kFree},
      {"... also after a later console report", false, {Session(Off), Console(On)}, kPaused},
      {"session display off then on", false, {Session(Off), Session(On)}, kFree},
      {"locked", false, {Change(kSessionLock)}, kPaused},
      {"unlocked", false, {Change(kSessionLock), Change(kSessionUnlock)}, kFree},
      {"console disconnected", false, {Change(kConsoleDisconnect)}, kPaused},
      {"console reconnected", false, {Change(kConsoleDisconnect), Change(kConsoleConnect)}, kFree},
      {"remote disconnected", true, {Change(kRemoteDisconnect)}, kPaused},
      {"remote reconnected: capped", true, {Change(kRemoteDisconnect), Change(kRemoteConnect)}, kRemote},
      {"remote from the start", true, {}, kRemote},
      {"becomes remote while running", false, {Change(kConsoleDisconnect), Change(kRemoteConnect)}, kRemote},
      {"back on the console", true, {Change(kRemoteDisconnect), Change(kConsoleConnect)}, kFree},
      {"battery saver", false, {Saver(true)}, kSaving},
      {"battery saver off again", false, {Saver(true), Saver(false)}, kFree},
      {"remote and battery saver: the lower cap", true, {Saver(true)}, kRemote},
      {"battery saver stays when remote ends", true, {Saver(true), Change(kConsoleConnect)}, kSaving},
      {"off wins over any cap", true, {Saver(true), Console(Off)}, kPaused},
      {"unlocked while the displays are still off", false,
       {Change(kSessionLock), Console(Off), Change(kSessionUnlock)}, kPaused},
      {"displays on while still locked", false, {Console(Off), Change(kSessionLock), Console(On)}, kPaused},
      {"locked and disconnected: both must end", false,
       {Change(kSessionLock), Change(kRemoteDisconnect), Change(kSessionUnlock)}, kPaused},
      {"... and then reconnected remotely", false,
       {Change(kSessionLock), Change(kRemoteDisconnect), Change(kSessionUnlock), Change(kRemoteConnect)}, kRemote},
      {"logon, logoff and remote control say nothing", false, {Change(5), Change(6), Change(9)}, kFree},
  };
  for (const Case& c : cases) {
    // A new policy for each row keeps a lock or display state from leaking into the next, so rows
    // can be added or reordered freely.
    PresencePolicy policy(c.remoteAtStart);
    for (const Event& event : c.events) event(policy);
    const Drawing now = policy.Now();
    // The two fields are compared separately, so a failure tells whether the pause or the cap is
    // wrong.
    EXPECT_EQ(now.paused, c.expected.paused) << c.name;
    EXPECT_EQ(now.frameCap, c.expected.frameCap) << c.name;
  }
}

TEST(PresencePolicy, ReadsTheDisplayDataAsTheSystemSendsIt) {
  EXPECT_EQ(DisplayStateFrom(0), DisplayState::Off);
  EXPECT_EQ(DisplayStateFrom(1), DisplayState::On);
  EXPECT_EQ(DisplayStateFrom(2), DisplayState::Dimmed);
  // A value not known today never stops the show.
  EXPECT_EQ(DisplayStateFrom(3), DisplayState::On);
  // The largest 32-bit value shows that the fallback to On is not limited to the number just after
  // the known ones.
  EXPECT_EQ(DisplayStateFrom(0xFFFFFFFF), DisplayState::On);
}

}  // namespace
}  // namespace presence
