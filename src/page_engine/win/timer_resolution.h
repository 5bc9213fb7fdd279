#pragma once
// While it lives, asks the system for 1 ms timer ticks, so the frame timer does not wait for the
// default 15.6 ms tick on Windows.
#include <windows.h>
#include <mmsystem.h>

namespace page_engine {

class TimerResolution {
 public:
  TimerResolution() : granted_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
  ~TimerResolution() {
    if (granted_) timeEndPeriod(1);
  }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  bool granted_;
};

}  // namespace page_engine
