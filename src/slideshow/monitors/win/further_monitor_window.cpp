#include "slideshow/monitors/win/further_monitor_window.h"

#include "slideshow/monitors/win/user_input.h"

namespace slideshow {
namespace {

// No cursor: the saver hides it on every monitor.
const ui::WindowClass kMonitorClass{"DuskmeadowMonitor", 0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))};

}  // namespace

FurtherMonitorWindow::FurtherMonitorWindow(HWND saver, const MonitorArea& area) : saver_(saver), area_(area) {
  // Tool window: no task-bar button; no-activate: the slideshow window keeps the activation.
  ui::CreateParams params;
  params.style = WS_POPUP | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  params.x = area.left;
  params.y = area.top;
  params.width = area.Width();
  params.height = area.Height();
  params.parent = saver;
  Create(kMonitorClass, params);
  view_ = std::make_unique<page_engine::PageView>(Handle(), 0, 0, 0, 0);
  // A disabled child leaves the mouse to this window, which passes it on.
  EnableWindow(view_->Handle(), FALSE);
  PlaceView();
  view_->ReplaceFrame(page_engine::Frame(PageWidth(), PageHeight(), page_engine::Rgb(0, 0, 0)));
  ShowWindow(Handle(), SW_SHOWNA);
  UpdateWindow(Handle());
}

// The view goes first, while its parent still exists.
FurtherMonitorWindow::~FurtherMonitorWindow() { view_.reset(); }

void FurtherMonitorWindow::OnMessage(ui::Message& message) {
  if (IsUserInput(message.msg)) {
    // The watch reads the cursor itself, so the coordinates of this window do not matter.
    SendMessageA(saver_, message.msg, message.wParam, message.lParam);
    message.result = 0;
    return;
  }
  switch (message.msg) {
    case WM_MOUSEACTIVATE:
      message.result = MA_NOACTIVATE;
      return;
    case WM_ACTIVATE: {
      // Should this window have become active after all: losing it to another program is a
      // deactivation of the saver; to one of the saver's own windows it is not.
      HWND next = reinterpret_cast<HWND>(message.lParam);
      if (LOWORD(message.wParam) == WA_INACTIVE && next != saver_ && (!next || GetWindow(next, GW_OWNER) != saver_)) {
        SendMessageA(saver_, WM_ACTIVATEAPP, FALSE, 0);
      }
      message.result = 0;
      return;
    }
    case WM_SETCURSOR:
      SetCursor(nullptr);
      message.result = TRUE;
      return;
    case WM_CLOSE:
      message.result = 0;  // only the run ends these windows
      return;
    default:
      message.result = CallDefault(message);
  }
}

void FurtherMonitorWindow::PlaceView() {
  // As the slideshow places its browser: border and scroll-bar room outside, so the page has
  // exactly the monitor's size.
  view_->SetBounds(-2, -2, area_.Width() + 4 + GetSystemMetrics(SM_CXVSCROLL),
                   area_.Height() + 4 + GetSystemMetrics(SM_CYHSCROLL));
}

bool FurtherMonitorWindow::CoversItsArea() const {
  RECT bounds{};
  if (!Handle() || !GetWindowRect(Handle(), &bounds)) return true;  // nothing to put back
  return bounds.left == area_.left && bounds.top == area_.top && bounds.right == area_.right &&
         bounds.bottom == area_.bottom;
}

void FurtherMonitorWindow::MoveTo(const MonitorArea& area) {
  area_ = area;
  if (!Handle()) return;
  SetWindowPos(Handle(), HWND_TOPMOST, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
  PlaceView();
}

void FurtherMonitorWindow::Hide() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

void FurtherMonitorWindow::ShowPage(page_engine::Frame page,
                                    const page_engine::TransitionPlayer::Transition& transition) {
  view_->ShowFrame(std::move(page), transition);
}

void FurtherMonitorWindow::ReplacePage(page_engine::Frame page) { view_->ReplaceFrame(std::move(page)); }

}  // namespace slideshow
