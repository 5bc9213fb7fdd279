#pragma once
// A window timer with its own hidden window, so its ticks never pass through a form's
// window procedure. Errors escaping from the tick are reported; the timer keeps running.
#include <windows.h>

#include <functional>

#include "ui/window.h"

namespace ui {

class Timer : private Window {
 public:
  Timer(UINT intervalMs, std::function<void()> onTimer);
  ~Timer() override;

  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  UINT Interval() const { return interval_; }

 private:
  void OnMessage(Message& message) override;

  UINT interval_;
  std::function<void()> onTimer_;
  bool enabled_ = false;
};

}  // namespace ui
