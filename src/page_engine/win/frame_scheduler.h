#pragma once
// When a transition's frames are drawn: a timer of the system's thread pool woken ahead of each
// refresh of the display by as long as a frame takes of late, on the compositor's blanks where it
// gives its timing and on the pacer's grid of refresh periods otherwise (FrameSchedule), with the
// system's timer held at 1 ms while frames are due. Nothing of it runs between
// transitions. It draws nothing itself: the view draws a frame when the window's message comes.
//
// What decides whether and how often frames come sits in one place each, for what is to come:
// Schedule arms the next frame (a pause while the displays are off belongs there), the schedule
// keeps a cap in a remote session or on battery saver on the grid and on the blanks alike, Arm is the one place the wake-up is asked for, and the compositor's timing is asked of
// one CompositorClock, once a frame.
#include <windows.h>

#include <memory>
#include <optional>

#include "page_engine/playback/compositor_clock.h"
#include "page_engine/playback/frame_pacer.h"
#include "page_engine/playback/frame_schedule.h"
#include "page_engine/win/frame_timer.h"
#include "page_engine/win/timer_resolution.h"
#include "ui/window.h"

namespace page_engine {

class FrameScheduler {
 public:
  // Posts `frameDueMessage` to `window` when a frame is due. `onPerformanceClock`: the frames are
  // timed by the performance counter, so a frame begun ahead of its beat is drawn for the beat.
  FrameScheduler(const ui::Window& window, UINT frameDueMessage, bool onPerformanceClock);

  // Makes the frame timer ahead of need: making one takes a millisecond or so, which at a
  // transition's start would delay its first frame. When it fails, Schedule asks again.
  void Prepare();
  // The window is gone: no frame is due any more.
  void WindowGone();
  // The window moved, perhaps to another monitor: the refresh rate is read again once it is idle.
  void DisplayMayHaveChanged() { refreshHz_.reset(); }

  // The compositor's timing the frames follow where it gives one: DWM's unless a test sets its
  // own, null for none.
  void SetCompositorClock(std::unique_ptr<CompositorClock> compositor) { compositor_ = std::move(compositor); }
  // Whether the frames of the transition running or last run followed the compositor's blanks.
  bool OnCompositorBlanks() const { return pacer_.OnBlanks(); }

  // Whether frames are being timed, that is a transition runs.
  bool Timing() const { return timerResolution_.has_value(); }
  // Whether a frame message with this wParam is the one of the latest wake-up.
  bool IsCurrent(WPARAM wParam) const { return Timing() && frameTimer_->Current(wParam); }

  // A new transition: what was learnt of the last one's frames says nothing of its own.
  void TransitionStarted() { lead_.Restart(); }
  // The frame message came: whether a frame is due (then its slot is taken); if not, Schedule again.
  bool BeginFrame(bool changesAllItsArea);
  // The moment a frame begun now (clock reading `now`) is drawn for.
  double FrameMoment(double now) const;
  // The frame begun by BeginFrame has reached the window.
  void EndFrame(bool changesAllItsArea);

  // Arms the next frame of a transition `intoTransition` seconds in; `restartPacing` when a frame
  // was just shown outside the timer's beat. False when there is no timer to time frames with.
  bool Schedule(double intoTransition, bool restartPacing, bool changesAllItsArea);
  // No transition runs: no frame is due, and the display's refresh rate is read now, not as the
  // next transition starts.
  void Stop();

  // While nobody can see the window Schedule arms nothing and refuses, as without a timer: the
  // frame timer rests and the timer resolution is given back.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // Frames at most this many a second (0: one each refresh), every k-th refresh; taken up when
  // the pacing next restarts.
  void SetFrameCap(int framesPerSecond) { frameCap_ = framesPerSecond > 0 ? framesPerSecond : 0; }

 // The time between two refreshes of the window's display, in seconds.
  double RefreshPeriod();

 private:
  static constexpr double kLeastFrameWait = 0.001;  // seconds

  // How long before a frame's moment its drawing begins (see FrameLead).
  double LeadSeconds(bool changesAllItsArea) const;
  // The display's refresh rate, read if it is not known.
  int RefreshHz();
  // Wakes the window `seconds` after `armedAt` (performance seconds, about now).
  void Arm(double armedAt, double seconds);

  const ui::Window& window_;
  UINT frameDueMessage_;
  bool onPerformanceClock_;  // no clock of the caller's: the frames' clock is the pacer's
  FrameSchedule pacer_;
  std::unique_ptr<CompositorClock> compositor_;
  FrameLead lead_;
  // Of the display, read while the view is idle (after it was placed and after each transition):
  // reading it takes a millisecond or so, which at a transition's start would delay its first
  // frame. None while unknown.
  std::optional<int> refreshHz_;
  bool paused_ = false;
  int frameCap_ = 0;  // frames a second at most; 0 for none
  double wakeAt_ = 0;  // when the frame timer is to wake the window (performance seconds)
  double woken_ = 0;   // when the frame being drawn was woken for
  // Made ahead and kept, disarmed between transitions.
  std::optional<FrameTimer> frameTimer_;
  // Held exactly while a transition's frames are due.
  std::optional<TimerResolution> timerResolution_;
};

}  // namespace page_engine
