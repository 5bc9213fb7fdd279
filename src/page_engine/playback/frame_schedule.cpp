/*
 * Join starts one of the two pacers, and later timings reach only the blank one.
 */
#include "page_engine/playback/frame_schedule.h"

namespace page_engine {

void FrameSchedule::Join(double start, int refreshHz, int frameCap, double shown,
                         const std::optional<CompositorTiming>& timing) {
  onBlanks_ = timing.has_value();
  if (onBlanks_) {
    // The rate comes from the blanks' own period: 59.94 Hz capped at 30 gives 2 blanks a frame.
    blanks_.Start(*timing, shown, FramePacer::RefreshesPerFrame(1.0 / timing->period, frameCap));
  } else {
    grid_.Join(start, FramePacer::CappedRateHz(refreshHz, frameCap), shown);
  }
}

void FrameSchedule::Follow(const std::optional<CompositorTiming>& timing) {
  if (onBlanks_ && timing) blanks_.Follow(*timing);
}

}  // namespace page_engine
