/*
 * Keeps the page on show and, while a transition runs, the frame it replaces, and yields the
 * picture for a given moment. ShowPage starts a transition or switches at once. FrameAt then
 * composes on demand from the time it is given, and itself drops the extra frames once that time
 * is past the end. ShowPage, Animating and FrameAt must be given `now` in seconds on one clock.
 */
#include "page_engine/transition_player.h"

#include <cmath>
#include <utility>

#include "page_engine/compositor.h"

namespace page_engine {

TransitionPlayer::TransitionPlayer(uint32_t seed) : random_(seed) {}

TransitionPlayer::Transition TransitionPlayer::ChooseTransition(const ExitTransition& leaving, double now) {
  Transition chosen;
  chosen.start = now;
  const bool timed = std::isfinite(leaving.durationSeconds) && leaving.durationSeconds > 0;
  if (!timed) return chosen;
  if (leaving.kind == ExitKind::Blend) {
    chosen.kind = ExitKind::Blend;
  } else if (leaving.kind == ExitKind::Reveal && leaving.pattern >= 0 && leaving.pattern <= kRandomRevealPattern) {
    chosen.kind = ExitKind::Reveal;
    // The check above lets 23 through; it is exchanged here for a concrete pattern, since
    // ComposeReveal throws on 23.
    chosen.pattern =
        leaving.pattern == kRandomRevealPattern ? int(random_.Below(kRevealPatternCount)) : leaving.pattern;
  } else {
    return chosen;
  }
  chosen.duration = leaving.durationSeconds;
  chosen.seed = uint32_t(random_.Next());
  return chosen;
}

void TransitionPlayer::ShowPage(Frame page, const ExitTransition& leaving, double now) {
  // The frame on screen is the page itself once a running transition is taken to its end.
  running_ = false;
  Transition next = ChooseTransition(leaving, now);
  // The compositor throws on frames of different sizes, so a first page or a resized one appears
  // without a transition.
  const bool fits = !page_.Empty() && page_.width == page.width && page_.height == page.height;
  if (next.kind == ExitKind::None || !fits) {
    next.kind = ExitKind::None;
    next.pattern = -1;
    next.duration = 0;
    leaving_ = Frame();
    composed_ = Frame();
  } else {
    // Must come before page_ is overwritten below, or the frame being left is lost.
    leaving_ = std::move(page_);
    running_ = true;
  }
  page_ = std::move(page);
  transition_ = next;
  // Progress is never negative, so -1 matches nothing and the first FrameAt has to compose.
  composedProgress_ = -1;
}

void TransitionPlayer::ReplacePage(Frame page) {
  running_ = false;
  leaving_ = Frame();
  composed_ = Frame();
  page_ = std::move(page);
  composedProgress_ = -1;
}

bool TransitionPlayer::Animating(double now) const {
  return running_ && now < transition_.start + transition_.duration;
}

const Frame& TransitionPlayer::FrameAt(double now) {
  if (running_ && !Animating(now)) {
    // Ended: let go of the frames only the transition needed.
    running_ = false;
    leaving_ = Frame();
    composed_ = Frame();
  }
  if (!running_) return page_;
  const double p = (now - transition_.start) / transition_.duration;
  // A `now` before the start counts as 0. With start 10 and duration 2, `now` = 10.5 gives 0.25.
  const double progress = p > 0 ? p : 0;
  if (progress != composedProgress_) {
    if (transition_.kind == ExitKind::Blend) {
      ComposeBlend(leaving_, page_, progress, composed_);
    } else {
      ComposeReveal(transition_.pattern, leaving_, page_, progress, transition_.seed, composed_);
    }
    composedProgress_ = progress;
  }
  return composed_;
}

}  // namespace page_engine
