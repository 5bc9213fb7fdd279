#include "page_engine/playback/frame_schedule.h"

namespace page_engine {

void FrameSchedule::Join(double start, int refreshHz, double shown, const std::optional<CompositorTiming>& timing) {
  onBlanks_ = timing.has_value();
  if (onBlanks_) {
    blanks_.Start(*timing, shown);
  } else {
    grid_.Join(start, refreshHz, shown);
  }
}

void FrameSchedule::Follow(const std::optional<CompositorTiming>& timing) {
  if (onBlanks_ && timing) blanks_.Follow(*timing);
}

}  // namespace page_engine
