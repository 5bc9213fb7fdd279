#include "page_engine/playback/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace page_engine {

namespace {

// How early a tick may come and still take its slot: timers fire to the millisecond at best.
double Earliness(double period) { return std::min(0.002, period / 4); }

}  // namespace

double FramePacer::CappedRateHz(int refreshHz, int frameCap) {
  const int hz = refreshHz > 1 ? refreshHz : kDefaultRefreshHz;
  return double(hz) / RefreshesPerFrame(hz, frameCap);
}

int FramePacer::RefreshesPerFrame(double refreshHz, int frameCap) {
  if (frameCap <= 0) return 1;
  // A rate a hair above a whole multiple of the cap (59.9999 for 60) is that multiple.
  return std::max(1, int(std::ceil(refreshHz / frameCap - 1e-6)));
}

void FramePacer::Start(double start, double rateHz) {
  start_ = start;
  period_ = 1.0 / (rateHz > 1 ? rateHz : kDefaultRefreshHz);
  nextSlot_ = 1;
}

void FramePacer::Join(double start, double rateHz, double shown) {
  Start(start, rateHz);
  const long long current = (long long)std::floor((shown - start_) / period_);
  nextSlot_ = std::max(1LL, current + 1);
}

bool FramePacer::TakeFrame(double now) {
  const double next = start_ + double(nextSlot_) * period_;
  if (now < next - Earliness(period_)) return false;
  // The slot `now` falls in is taken; the next frame is due at the slot after it.
  const long long current = (long long)std::floor((now - start_) / period_);
  nextSlot_ = std::max(nextSlot_, current) + 1;
  return true;
}

double FrameLead::TookOfLate(double period, bool wholeArea) const {
  return took_ >= 0 ? took_ : wholeArea ? kFirstWholeAreaPeriods * period : -1;
}

void FrameLead::Took(double seconds, double period, bool wholeArea) {
  const double before = TookOfLate(period, wholeArea);
  took_ = before < 0 ? seconds : std::max(seconds, before * kDecay);
}

double FrameLead::Seconds(double period, bool wholeArea) const {
  const double took = TookOfLate(period, wholeArea);
  if (took < 0) return 0;
  const double least = kLeastPeriods * period;
  const double lead = took < 2 * least ? 2 * std::max(0.0, took - least) : took;
  return std::min(lead, kMostPeriods * period);
}

double FramePacer::UntilNext(double now) const { return std::max(0.0, start_ + double(nextSlot_) * period_ - now); }

}  // namespace page_engine
