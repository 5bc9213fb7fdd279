#pragma once
// When the frames of a transition are due: on the compositor's blanks where it gives its timing
// (BlankPacer), else on the grid of the display's refresh rate from the transition's start
// (FramePacer), exactly as without a compositor. Which of the two is chosen as a transition's
// frames start; the compositor's timing read during the transition only keeps its blanks current.
#include <optional>

#include "page_engine/playback/blank_pacer.h"
#include "page_engine/playback/compositor_clock.h"
#include "page_engine/playback/frame_pacer.h"

namespace page_engine {

class FrameSchedule {
 public:
  // A frame was shown at `shown` outside the beat (see FramePacer::Join); `timing` is the
  // compositor's as read now, nullopt where it gives none. Under `frameCap` frames a second (0 for
  // none) a frame stays for every k-th refresh or blank, whichever the frames follow.
  void Join(double start, int refreshHz, int frameCap, double shown, const std::optional<CompositorTiming>& timing);
  // The compositor's timing read again while the frames run: nullopt (a call that failed once)
  // keeps the blanks known.
  void Follow(const std::optional<CompositorTiming>& timing);

  // See FramePacer and BlankPacer: `readyAt` is when the frame would reach the window.
  bool TakeFrame(double readyAt) { return onBlanks_ ? blanks_.TakeFrame(readyAt) : grid_.TakeFrame(readyAt); }
  double TakenMoment() const { return onBlanks_ ? blanks_.TakenMoment() : grid_.TakenMoment(); }
  double UntilNext(double now) const { return onBlanks_ ? blanks_.UntilNext(now) : grid_.UntilNext(now); }
  double Period() const { return onBlanks_ ? blanks_.Period() : grid_.Period(); }

  // Whether the frames follow the compositor's blanks.
  bool OnBlanks() const { return onBlanks_; }

 private:
  FramePacer grid_;
  BlankPacer blanks_;
  bool onBlanks_ = false;
};

}  // namespace page_engine
