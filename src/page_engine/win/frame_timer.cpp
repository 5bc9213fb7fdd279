/*
 * Posts a window message from a thread-pool timer, once per arming. Arm and Disarm each step a
 * counter that Fire sends as wParam, so a message posted before the latest call carries an older
 * number.
 */
#include "page_engine/win/frame_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace page_engine {

FrameTimer::FrameTimer(HWND window, UINT message)
    : window_(window), message_(message), timer_(CreateThreadpoolTimer(Fire, this, nullptr)) {
  if (!timer_) throw std::runtime_error("No thread-pool timer for the frames");
}

FrameTimer::~FrameTimer() {
  // Firing is stopped first, then callbacks are cancelled or waited out, because Fire reads this
  // object.
  SetThreadpoolTimer(timer_, nullptr, 0, 0);
  WaitForThreadpoolTimerCallbacks(timer_, TRUE);
  CloseThreadpoolTimer(timer_);
}

void FrameTimer::Arm(double seconds) {
  armed_.fetch_add(1);
  // Negative: relative to now, in units of 100 ns.
  const int64_t relative = -std::max<int64_t>(1, int64_t(std::llround(seconds * 1e7)));
  // 0.001 s gives -10000; zero or less gives -1.
  FILETIME due;
  due.dwLowDateTime = DWORD(uint64_t(relative) & 0xFFFFFFFF);
  due.dwHighDateTime = DWORD(uint64_t(relative) >> 32);
  SetThreadpoolTimer(timer_, &due, 0, 0);
}

void FrameTimer::Disarm() {
  armed_.fetch_add(1);
  SetThreadpoolTimer(timer_, nullptr, 0, 0);
}

void CALLBACK FrameTimer::Fire(PTP_CALLBACK_INSTANCE, PVOID context, PTP_TIMER) {
  const auto* self = static_cast<const FrameTimer*>(context);
  PostMessageA(self->window_, self->message_, self->armed_.load(), 0);
}

}  // namespace page_engine
