/*
 * Works out each frame's blank from the blank taken before it and the compositor's latest timing.
 */
#include "page_engine/playback/blank_pacer.h"

#include <algorithm>
#include <cmath>

namespace page_engine {

// Below a period of 8 ms the quarter is the smaller: 1 ms at 250 Hz.
double BlankPacer::ReadyBefore(double period) { return std::min(0.002, period / 4); }

void BlankPacer::Start(const CompositorTiming& timing, double shown, int blanksPerFrame) {
  timing_ = timing;
  blanksPerFrame_ = blanksPerFrame > 1 ? blanksPerFrame : 1;
  takenBlank_ = BlankFrom(shown);
}

void BlankPacer::Follow(const CompositorTiming& timing) { timing_ = timing; }

double BlankPacer::BlankFrom(double moment) const {
  // A moment within a nanosecond of a blank counts as that blank, whatever the rounding.
  const double blanks = std::ceil((moment - timing_.blank) / timing_.period - 1e-9 / timing_.period);
  return timing_.blank + blanks * timing_.period;
}

bool BlankPacer::TakeFrame(double readyAt) {
  const double next = NextBlank();
  const double readyBefore = ReadyBefore(timing_.period);
  // At 60 Hz a frame ready up to 4 ms before its blank is taken.
  if (readyAt < next - 2 * readyBefore) return false;
  // A late frame moves past the blanks it missed.
  takenBlank_ = std::max(next, BlankFrom(readyAt));
  return true;
}

double BlankPacer::UntilNext(double now) const {
  return std::max(0.0, NextBlank() - ReadyBefore(timing_.period) - now);
}

}  // namespace page_engine
