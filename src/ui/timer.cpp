#include "ui/timer.h"

#include "ui/application.h"
#include "ui/ui_error.h"

namespace ui {
namespace {

constexpr char kTimerWindowClass[] = "DuskmeadowTimer";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

Timer::Timer(UINT intervalMs, std::function<void()> onTimer) : interval_(intervalMs), onTimer_(std::move(onTimer)) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kTimerWindowClass;
    RegisterClassA(&windowClass);
    registered = true;
  }
  window_.reset(CreateWindowExA(0, kTimerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr));
  if (!window_) throw UiError(WithSystemMessage("Cannot create the timer window", GetLastError()));
  SetWindowLongPtrA(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Timer::~Timer() {
  SetEnabled(false);
  SetWindowLongPtrA(window_.get(), GWLP_USERDATA, 0);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    if (!SetTimer(window_.get(), kTimerId, interval_, nullptr)) {
      enabled_ = false;
      throw UiError(WithSystemMessage("Not enough timers available", GetLastError()));
    }
  } else {
    KillTimer(window_.get(), kTimerId);
  }
}

LRESULT CALLBACK Timer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    auto* timer = reinterpret_cast<Timer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // A tick already queued when the timer was switched off is not delivered.
    if (timer && timer->enabled_ && timer->onTimer_) {
      try {
        timer->onTimer_();
      } catch (...) {
        Application::Instance().HandleCurrentException();
      }
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace ui
