/*
 * Converts the compositor's raw counts into seconds and refuses those that give no usable beat.
 */
#include "page_engine/playback/compositor_clock.h"

namespace page_engine {

namespace {

constexpr double kShortestPeriod = 0.001;  // 1000 Hz
constexpr double kLongestPeriod = 0.1;     // 10 Hz

}  // namespace

std::optional<CompositorTiming> TimingFromCounts(uint64_t refreshPeriodTicks, uint64_t blankTicks,
                                                 uint32_t rateNumerator, uint32_t rateDenominator,
                                                 uint64_t ticksPerSecond) {
  if (ticksPerSecond == 0 || blankTicks == 0) return std::nullopt;
  const double frequency = double(ticksPerSecond);
  double period = 0;
  if (refreshPeriodTicks > 0) {
    period = double(refreshPeriodTicks) / frequency;
  } else if (rateNumerator > 0 && rateDenominator > 0) {
    // Seconds per refresh are the rate turned over: 60000/1001 gives 1001/60000, about 16.68 ms.
    period = double(rateDenominator) / double(rateNumerator);
  }
  // With neither count nor rate the period is still 0 and is turned away here.
  if (!(period >= kShortestPeriod && period <= kLongestPeriod)) return std::nullopt;
  return CompositorTiming{period, double(blankTicks) / frequency};
}

}  // namespace page_engine
