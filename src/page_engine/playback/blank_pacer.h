#pragma once
// When the frames of a transition are due where the compositor gives its beat: one for each of its
// vertical blanks, each meant to be in the window a little before its blank (ReadyBefore), so that
// the composition at that blank shows it. The blanks are the compositor's own, at its exact period
// and in its phase, followed as its timing is read again: frames never drift against the display.
// A frame that cannot be in the window by its blank goes to the first blank it can make, and the
// frame after it to the blank after that: no blank gets two frames, and each frame is composed for
// the blank that shows it. Times are seconds of the performance clock.
#include "page_engine/playback/compositor_clock.h"

namespace page_engine {

class BlankPacer {
 public:
  // How long before its blank a frame is meant to be in the window: timers wake to the
  // millisecond at best, and a frame ready by then still makes the blank.
  static double ReadyBefore(double period);

  // A frame was put in the window at `shown`, outside the beat (a transition's first): it is
  // shown at the first blank from then on, and the next frame is due `blanksPerFrame` blanks
  // after (more than one under a frame cap).
  void Start(const CompositorTiming& timing, double shown, int blanksPerFrame = 1);
  // The compositor's timing read afresh: the frames still to come are due on its blanks.
  void Follow(const CompositorTiming& timing);

  // Whether a frame that would be in the window at `readyAt` is due; if it is, it takes the first
  // blank from `readyAt` on that has no frame yet. One a little early (at most ReadyBefore ahead
  // of its aim) counts for the blank it was meant for.
  bool TakeFrame(double readyAt);
  // The blank of the frame last taken: when it reaches the screen.
  double TakenMoment() const { return takenBlank_; }
  // Seconds from `now` until the next frame is meant to be in the window; 0 when it is due already.
  double UntilNext(double now) const;

  // The time between two frames.
  double Period() const { return timing_.period * blanksPerFrame_; }

 private:
  // The first blank of the current timing at or after `moment`.
  double BlankFrom(double moment) const;
  // The blank the next frame is for: the first one clearly after the frame's period from the one
  // last taken, so that a timing read afresh with a phase a little off never gives one blank two
  // frames.
  double NextBlank() const { return BlankFrom(takenBlank_ + (blanksPerFrame_ - 0.5) * timing_.period); }

  CompositorTiming timing_{1.0 / 60, 0};
  double takenBlank_ = 0;
  int blanksPerFrame_ = 1;
};

}  // namespace page_engine
