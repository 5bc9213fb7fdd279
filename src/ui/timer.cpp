/*
 * Turns WM_TIMER on a message-only window into calls of a stored function. Construction only
 * creates the window; ticks start with SetEnabled(true) and arrive through the creating thread's
 * message loop.
 */
#include "ui/timer.h"

#include "ui/ui_error.h"

namespace ui {
namespace {

const WindowClass kTimerClass{"DuskmeadowTimer"};
constexpr UINT_PTR kTimerId = 1;

}  // namespace

Timer::Timer(UINT intervalMs, std::function<void()> onTimer) : interval_(intervalMs), onTimer_(std::move(onTimer)) {
  Create(kTimerClass, {.parent = HWND_MESSAGE});
}

Timer::~Timer() { SetEnabled(false); }

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    if (!SetTimer(Handle(), kTimerId, interval_, nullptr)) {
      // Set back before the throw, so Enabled() stays truthful and a later call tries again.
      enabled_ = false;
      throw UiError(WithSystemMessage("Not enough timers available", GetLastError()));
    }
  } else {
    KillTimer(Handle(), kTimerId);
  }
}

void Timer::OnMessage(Message& message) {
  if (message.msg != WM_TIMER) {
    message.result = CallDefault(message);
    return;
  }
  // A tick already queued when the timer was switched off is not delivered.
  if (enabled_ && onTimer_) onTimer_();
}

}  // namespace ui
