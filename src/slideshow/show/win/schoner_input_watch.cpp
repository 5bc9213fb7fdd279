// The input watch of the running saver: a replacement window procedure that ends the run on the
// first key, mouse button, deactivation or mouse travel beyond the threshold, after the password
// check where one is set.
#include <windows.h>

#include <cstdlib>

#include "saver_host/run_values.h"
#include "saver_host/win/host_services.h"
#include "slideshow/monitors/win/user_input.h"
#include "slideshow/show/win/schoner.h"

namespace slideshow {
namespace {

bool TravelledTooFar() {
  POINT now{};
  if (!GetCursorPos(&now)) return false;
  const saver_host::ScreenPoint origin = saver_host::MouseOrigin;
  return std::abs(now.x - origin.x) > saver_host::MouseThreshold ||
         std::abs(now.y - origin.y) > saver_host::MouseThreshold;
}

}  // namespace

bool TSchoner::IsOwnWindow(HWND window) const {
  return window && (window == Handle() || (wall_ && wall_->Owns(window)));
}

void TSchoner::MouseTravelled() {
  if (travelPending_ || PointerMovedByLayoutChange(GetTickCount64())) return;
  travelledAt_ = GetTickCount64();
  travelPending_ = SetTimer(Handle(), kTravelTimer, kTravelCheckMs, nullptr) != 0;
  if (!travelPending_) TryToClose();  // no check to wait for: travel as ever
}

void TSchoner::CheckTravel() {
  KillTimer(Handle(), kTravelTimer);
  travelPending_ = false;
  // Back within the threshold by now: jitter after all.
  if (!PointerMovedByLayoutChange(travelledAt_) && TravelledTooFar()) TryToClose();
}

bool TSchoner::PointerMovedByLayoutChange(ULONGLONG movedAt) {
  // The slide timer may not have looked at the layout since it changed.
  FollowMonitorLayout();
  if (layoutChangedAt_ == 0 || layoutChangedAt_ + kLayoutSettleMs < movedAt) return false;
  saver_host::MouseOrigin = CursorPosition();
  return true;
}

void TSchoner::InstallInputWatch() {
  SetWindowProc([this](ui::Message& message) { SaverWndProc(message); });
  if (saver_host::RunMode == saver_host::rmSaver) SetCapture(Handle());
}

void TSchoner::SaverWndProc(ui::Message& message) {
  if (saver_host::RunMode != saver_host::rmSaver) {
    FOldWndProc(message);
    return;
  }
  switch (message.msg) {
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
      // Another window became active; one of the saver's own (on another monitor) is no reason to end.
      if (LOWORD(message.wParam) == 0 && !IsOwnWindow(reinterpret_cast<HWND>(message.lParam))) TryToClose();
      break;
    case WM_ACTIVATEAPP:
      if (LOWORD(message.wParam) == 0) TryToClose();  // another program became active
      break;
    case WM_TIMER:
      if (message.wParam != kTravelTimer) {
        FOldWndProc(message);
        return;
      }
      CheckTravel();
      break;
    default:
      if (!IsUserInput(message.msg)) {
        FOldWndProc(message);
        return;
      }
      // A mouse move's own coordinates are client-relative and may be stale; the cursor is the truth.
      if (message.msg != WM_MOUSEMOVE) {
        TryToClose();
      } else if (TravelledTooFar()) {
        MouseTravelled();
      }
      break;
  }
  message.result = 0;
}

void TSchoner::TryToClose() {
  if (travelPending_) KillTimer(Handle(), kTravelTimer);
  travelPending_ = false;
  ReleaseCapture();
  // While the password dialog is up, our window gets the standard handling.
  SetWindowProc(FOldWndProc);
  bool mayEnd;
  try {
    mayEnd = saver_host::VerifySaverPassword();
  } catch (...) {
    // A check that could not be made is no permission to end: the watch goes on, the error is reported.
    InstallInputWatch();
    throw;
  }
  if (mayEnd) {
    StopSaver();
  } else {
    SetWindowProc([this](ui::Message& message) { SaverWndProc(message); });
  }
  SetCapture(Handle());
}

}  // namespace slideshow
