#pragma once
// While it lives, asks the system for 1 ms timer ticks, so the frame timer does not wait for the
// default 15.6 ms tick on Windows. winmm is no known DLL: it is loaded from the system folder only.

namespace page_engine {

class TimerResolution {
 public:
  TimerResolution();
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  bool granted_;
};

}  // namespace page_engine
