/*
 * Keeps one seed that every draw advances and Randomize replaces through an exchangeable function.
 */
#include "slideshow/show/pseudo_random.h"

#include <chrono>

namespace slideshow {
namespace {

uint32_t seed = 0;

uint32_t SteadyClockSeed() {
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

ClockSeedSource clockSource = SteadyClockSeed;

}  // namespace

int32_t Random(int32_t k) {
  // The seed moves on even for k <= 0, so later draws shift.
  seed = seed * 134775813u + 1u;
  if (k <= 0) return 0;
  // Seed 0x80000000 with k = 10 gives 5.
  return static_cast<int32_t>((uint64_t(seed) * uint64_t(uint32_t(k))) >> 32);
}

void Randomize() { seed = clockSource(); }
void SetRandSeed(uint32_t value) { seed = value; }
uint32_t RandSeed() { return seed; }
void SetClockSeedSource(ClockSeedSource source) { clockSource = source ? source : SteadyClockSeed; }

}  // namespace slideshow
