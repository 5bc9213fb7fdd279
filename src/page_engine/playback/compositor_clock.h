#pragma once
// The desktop compositor's beat: how far apart its vertical blanks are and when one of them was.
// Where the system composes the desktop, a window's new pixels reach the screen with the next
// composition; frames timed to its blanks keep in step with the display at its true rate (59.94 Hz,
// say), which the display's mode tables round to whole hertz.
#include <cstdint>
#include <optional>

namespace page_engine {

struct CompositorTiming {
  double period = 0;  // seconds from one blank to the next
  double blank = 0;   // the moment of one blank, in seconds of the performance clock
};

// The compositor's timing as it stands when asked; nullopt where it gives none (no compositor,
// composition off, the system's call failing). Asked once a frame: it must answer quickly.
class CompositorClock {
 public:
  virtual ~CompositorClock() = default;
  virtual std::optional<CompositorTiming> Timing() = 0;
};

// The timing in the compositor's own terms: its refresh period and the moment of its last blank in
// performance-counter ticks, its refresh rate as a fraction. The period is the counted one, or the
// rate's where the count is missing; nullopt when they give no usable beat (a period outside 1 ms
// to 100 ms, no blank, no counter frequency).
std::optional<CompositorTiming> TimingFromCounts(uint64_t refreshPeriodTicks, uint64_t blankTicks,
                                                 uint32_t rateNumerator, uint32_t rateDenominator,
                                                 uint64_t ticksPerSecond);

}  // namespace page_engine
