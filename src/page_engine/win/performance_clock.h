#pragma once
// Seconds from the high-resolution performance counter: the animation clock of the page view.
namespace page_engine {

// Seconds since an arbitrary fixed origin; monotonic, sub-microsecond resolution.
double PerformanceSeconds();

}  // namespace page_engine
