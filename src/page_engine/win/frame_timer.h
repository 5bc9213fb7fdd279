#pragma once
// Wakes a window for its next frame: a one-shot timer of the system's thread pool that posts a
// message to the window when it falls due. A window timer cannot do this job: SetTimer waits at
// least USER_TIMER_MINIMUM (10 ms) however short the time asked for, more than a refresh period
// takes at 85 Hz and above. Only the wake-up runs on a pool thread; the message, and the frame
// with it, are handled on the window's own thread.
#include <windows.h>

#include <atomic>

namespace page_engine {

class FrameTimer {
 public:
  // Posts `message` to `window`, with the wParam that Current tells apart. Throws
  // std::runtime_error when the system has no timer to give.
  FrameTimer(HWND window, UINT message);
  // No message is posted once it is gone.
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Due `seconds` from now, in place of any time asked for before.
  void Arm(double seconds);
  // Due no more; a message already posted is no longer Current.
  void Disarm();
  // Whether a message with this wParam is the one of the latest Arm: one posted before it
  // arrives late, as a tick that was overtaken.
  bool Current(WPARAM wParam) const { return wParam == armed_.load(); }

 private:
  static void CALLBACK Fire(PTP_CALLBACK_INSTANCE, PVOID context, PTP_TIMER);

  HWND window_;
  UINT message_;
  std::atomic<WPARAM> armed_{0};  // counts the calls of Arm
  PTP_TIMER timer_;
};

}  // namespace page_engine
