#include "page_engine/win/frame_scheduler.h"

#include <algorithm>
#include <exception>

#include "page_engine/win/display_refresh.h"
#include "page_engine/win/dwm_compositor_clock.h"
#include "page_engine/win/performance_clock.h"

namespace page_engine {

FrameScheduler::FrameScheduler(const ui::Window& window, UINT frameDueMessage, bool onPerformanceClock)
    : window_(window),
      frameDueMessage_(frameDueMessage),
      onPerformanceClock_(onPerformanceClock),
      compositor_(std::make_unique<DwmCompositorClock>()) {}

void FrameScheduler::Prepare() {
  if (frameTimer_ || !window_.Handle()) return;
  try {
    frameTimer_.emplace(window_.Handle(), frameDueMessage_);
  } catch (const std::exception&) {
    // Asked for again when the first transition needs it, and dealt with there.
  }
}

void FrameScheduler::WindowGone() {
  frameTimer_.reset();
  timerResolution_.reset();
}

bool FrameScheduler::BeginFrame(bool changesAllItsArea) {
  woken_ = PerformanceSeconds();
  return pacer_.TakeFrame(woken_ + LeadSeconds(changesAllItsArea));
}

// A frame begun ahead of its beat is composed for the beat, when it reaches the screen: so the
// frames are one period apart in the transition's time whatever the jitter of their wake-ups. (A
// fade of three seconds at 85 Hz moves by one of its 256 steps a frame, and two frames woken a
// little closer than a period came out alike: a refresh without a change.) A late one is composed
// for when it is drawn, or on the compositor's blanks for the blank that shows it. A clock of the
// caller's (a test's) is taken as it reads.
double FrameScheduler::FrameMoment(double now) const {
  return onPerformanceClock_ ? std::max(now, pacer_.TakenMoment()) : now;
}

void FrameScheduler::EndFrame(bool changesAllItsArea) {
  // From the moment the window was to wake: a frame that waited for another view's counts that too.
  lead_.Took(PerformanceSeconds() - std::min(woken_, wakeAt_), pacer_.Period(), changesAllItsArea);
}

bool FrameScheduler::Schedule(double intoTransition, bool restartPacing, bool changesAllItsArea) {
  if (paused_) {
    Stop();
    return false;
  }
  if (!Timing()) {
    Prepare();
    if (!frameTimer_) return false;
    timerResolution_.emplace();  // so the timer keeps to the millisecond
    restartPacing = true;
  }
  const std::optional<CompositorTiming> timing = compositor_ ? compositor_->Timing() : std::nullopt;
  if (restartPacing) {
    // On the compositor's blanks, or on the grid that began with the transition: the views playing
    // one transition on monitors of one rate then have their frames due together, drawn in one go
    // before the thread idles.
    const double shown = PerformanceSeconds();
    pacer_.Join(shown - intoTransition, RefreshHz(), frameCap_, shown, timing);
  } else {
    pacer_.Follow(timing);
  }
  // A frame message goes ahead of input in the queue: even when frames run late, the thread gets
  // a moment for its input between two of them.
  // Woken ahead of the frame's moment by as long as a frame takes, so that it reaches the window
  // on its beat rather than a frame's work later.
  const double armedAt = PerformanceSeconds();
  Arm(armedAt, std::max(kLeastFrameWait, pacer_.UntilNext(armedAt + LeadSeconds(changesAllItsArea))));
  return true;
}

void FrameScheduler::Stop() {
  if (Timing()) {
    frameTimer_->Disarm();
    timerResolution_.reset();
    refreshHz_.reset();  // the display's mode may change between transitions
  }
  if (window_.Handle()) RefreshHz();
}

double FrameScheduler::LeadSeconds(bool changesAllItsArea) const {
  return lead_.Seconds(pacer_.Period(), changesAllItsArea);
}

void FrameScheduler::SetPaused(bool paused) {
  paused_ = paused;
  if (paused_) Stop();
}

int FrameScheduler::RefreshHz() {
  if (!refreshHz_) refreshHz_ = DisplayRefreshRate(window_.Handle());
  return *refreshHz_;
}

double FrameScheduler::RefreshPeriod() {
  const int hz = RefreshHz();
  return hz > 1 ? 1.0 / hz : 1.0 / 60;  // not known: the common rate
}

void FrameScheduler::Arm(double armedAt, double seconds) {
  wakeAt_ = armedAt + seconds;
  frameTimer_->Arm(seconds);
}

}  // namespace page_engine
