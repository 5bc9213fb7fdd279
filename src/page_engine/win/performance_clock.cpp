#include "page_engine/win/performance_clock.h"

#include <windows.h>

namespace page_engine {

double PerformanceSeconds() {
  static const double ticksPerSecond = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);  // never fails on Windows XP and later
    return double(frequency.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return double(now.QuadPart) / ticksPerSecond;
}

}  // namespace page_engine
