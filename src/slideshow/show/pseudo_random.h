#pragma once
// The one process-wide pseudo-random generator of the show: a 32-bit linear congruential
// generator (seed * 134775813 + 1), Random(k) taking the high 32 bits of seed * k.
#include <cstdint>

namespace slideshow {

// An integer from 0 to k-1 (0 when k <= 0).
int32_t Random(int32_t k);

// Re-seeds from the clock source (by default the high-resolution counter's low 32 bits).
void Randomize();
void SetRandSeed(uint32_t seed);
uint32_t RandSeed();

// Where Randomize takes its seed from; tests install a fixed one.
using ClockSeedSource = uint32_t (*)();
void SetClockSeedSource(ClockSeedSource source);

}  // namespace slideshow
