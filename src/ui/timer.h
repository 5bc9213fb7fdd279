#pragma once
// A window timer with its own hidden window, so its ticks never pass through a form's
// window procedure. Errors escaping from the tick are reported; the timer keeps running.
#include <windows.h>

#include <functional>

#include "ui/win_handles.h"

namespace ui {

class Timer {
 public:
  Timer(UINT intervalMs, std::function<void()> onTimer);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  UINT Interval() const { return interval_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  UINT interval_;
  std::function<void()> onTimer_;
  bool enabled_ = false;
  UniqueWindow window_;
};

}  // namespace ui
