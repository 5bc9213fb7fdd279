/*
 * Gives the show's generator a Windows seed source.
 */
#include "slideshow/show/win/clock_seed.h"

#include <windows.h>

#include "slideshow/show/pseudo_random.h"

namespace slideshow {
namespace {

uint32_t PerformanceCounterSeed() {
  LARGE_INTEGER counter;
  // The cast keeps the fast-changing low half, so starts close together still differ.
  if (QueryPerformanceCounter(&counter)) return static_cast<uint32_t>(counter.QuadPart);
  return GetTickCount();
}

}  // namespace

void UsePlatformClockSeed() { SetClockSeedSource(PerformanceCounterSeed); }

}  // namespace slideshow
