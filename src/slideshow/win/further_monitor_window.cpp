#include "slideshow/win/further_monitor_window.h"

#include <stdexcept>
#include <string>

namespace slideshow {
namespace {

constexpr wchar_t kWindowClass[] = L"DuskmeadowMonitor";

void RegisterWindowClassOnce(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = nullptr;  // the saver hides the cursor on every monitor
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass);
  }();
  if (!atom) throw std::runtime_error("cannot register the window class of further monitors");
}

bool IsInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEMOVE:
      return true;
    default:
      return false;
  }
}

}  // namespace

FurtherMonitorWindow::FurtherMonitorWindow(HWND saver, const MonitorArea& area) : saver_(saver), area_(area) {
  RegisterWindowClassOnce(WindowProc);
  // Tool window: no task-bar button; no-activate: the slideshow window keeps the activation.
  CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kWindowClass, L"",
                  WS_POPUP | WS_CLIPCHILDREN, area.left, area.top, area.Width(), area.Height(), saver, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (!window_) {
    throw std::runtime_error("cannot create the window of a further monitor (error " +
                             std::to_string(GetLastError()) + ")");
  }
  try {
    view_ = std::make_unique<page_engine::PageView>(window_, 0, 0, 0, 0);
  } catch (...) {
    DestroyWindow(window_);
    throw;
  }
  // A disabled child leaves the mouse to this window, which passes it on.
  EnableWindow(view_->Handle(), FALSE);
  PlaceView();
  view_->ReplaceFrame(page_engine::Frame(PageWidth(), PageHeight(), page_engine::Rgb(0, 0, 0)));
  ShowWindow(window_, SW_SHOWNA);
  UpdateWindow(window_);
}

FurtherMonitorWindow::~FurtherMonitorWindow() {
  view_.reset();
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK FurtherMonitorWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FurtherMonitorWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FurtherMonitorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT FurtherMonitorWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsInput(message)) {
    // The watch reads the cursor itself, so the coordinates of this window do not matter.
    SendMessageW(saver_, message, wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ACTIVATE: {
      // Should this window have become active after all: losing it to another program is a
      // deactivation of the saver; to one of the saver's own windows it is not.
      HWND next = reinterpret_cast<HWND>(lParam);
      if (LOWORD(wParam) == WA_INACTIVE && next != saver_ && (!next || GetWindow(next, GW_OWNER) != saver_)) {
        SendMessageW(saver_, WM_ACTIVATEAPP, FALSE, 0);
      }
      return 0;
    }
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    case WM_CLOSE:
      return 0;  // only the run ends these windows
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void FurtherMonitorWindow::PlaceView() {
  // As the slideshow places its browser: border and scroll-bar room outside, so the page has
  // exactly the monitor's size.
  view_->SetBounds(-2, -2, area_.Width() + 4 + GetSystemMetrics(SM_CXVSCROLL),
                   area_.Height() + 4 + GetSystemMetrics(SM_CYHSCROLL));
}

void FurtherMonitorWindow::MoveTo(const MonitorArea& area) {
  area_ = area;
  if (!window_) return;
  SetWindowPos(window_, HWND_TOPMOST, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
  PlaceView();
}

void FurtherMonitorWindow::Hide() {
  if (window_) ShowWindow(window_, SW_HIDE);
}

void FurtherMonitorWindow::ShowPage(page_engine::Frame page, const page_engine::TransitionPlayer::Transition& transition) {
  view_->ShowFrame(std::move(page), transition);
}

void FurtherMonitorWindow::ReplacePage(page_engine::Frame page) { view_->ReplaceFrame(std::move(page)); }

}  // namespace slideshow
