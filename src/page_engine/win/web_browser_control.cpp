/*
 * Runs a child window that shows laid-out pages and animates the change from one to the next.
 * Navigate, ShowFrame and ReplaceFrame hand a page to player_, as OnSize may; then PresentFrame
 * draws the player's frame into buffer_ and invalidates the window, and UpdateFrameTimer keeps a
 * timer going while the player animates. WM_TIMER leads to the next frame through OnFrameTimer,
 * WM_PAINT to OnPaint, which copies buffer_ to the screen. WindowProc sets and clears window_;
 * once it is null, Navigate and ShowFrame throw and the other setters do nothing.
 */
#include "page_engine/win/web_browser_control.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "page_engine/page_loader.h"
#include "page_engine/win/performance_clock.h"
#include "ui/win_handles.h"

namespace page_engine {

namespace {

constexpr wchar_t kWindowClass[] = L"DuskmeadowPageView";

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

void RegisterWindowClassOnce(WNDPROC procedure) {
  // Initialised by the first call alone: a failed registration stays 0, so later calls throw as
  // well without trying again.
  static const ATOM atom = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kWindowClass;  // no background brush: the back buffer covers all
    return RegisterClassExW(&windowClass);
  }();
  if (!atom) throw std::runtime_error("cannot register the page view's window class");
}

// Nanoseconds cut to their low 32 bits, so the seed wraps about every 4.29 s: 5 s is 5,000,000,000
// and gives 705,032,704. The step through uint64_t is needed because converting a double too large
// for uint32_t directly is undefined.
uint32_t SeedFromClock() { return uint32_t(uint64_t(PerformanceSeconds() * 1e9)); }

}  // namespace

WebBrowserControl::WebBrowserControl(HWND parent, int left, int top, int width, int height, Clock clock)
    : clock_(clock ? std::move(clock) : Clock(PerformanceSeconds)), player_(SeedFromClock()) {
  RegisterWindowClassOnce(WindowProc);
  // WM_NCCREATE sets window_, so the first WM_SIZE already finds the control.
  CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, left, top, std::max(width, 0),
                  std::max(height, 0), parent, nullptr, ThisModule(), this);
  // WindowProc fills window_ while CreateWindowExW is still running, so the call's return value is
  // not needed here.
  if (!window_) {
    throw std::runtime_error("cannot create the page view window (error " + std::to_string(GetLastError()) + ")");
  }
}

WebBrowserControl::~WebBrowserControl() {
  // WM_NCDESTROY arrives within this call, while the members it resets still exist. If the
  // parent's destruction took the window first, window_ is already null.
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK WebBrowserControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<WebBrowserControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<WebBrowserControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages before WM_NCCREATE or after WM_NCDESTROY find no control and get the default
  // handling.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self->frameTimerRunning_ = false;  // the timer goes with the window
    self->timerResolution_.reset();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT WebBrowserControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_TIMER:
      if (wParam == kFrameTimer) {
        OnFrameTimer();
        return 0;
      }
      break;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      // Should the view ever hold the focus, its keys still belong to the window it sits in.
      if (HWND parent = GetParent(window_)) return SendMessageW(parent, message, wParam, lParam);
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void WebBrowserControl::Navigate(const std::string& path) {
  if (!window_) throw std::runtime_error("the page view window no longer exists");
  const int width = ViewportWidth();
  const int height = ViewportHeight();
  // Taken before the page is read: if the file is rewritten in between, the older stamp no longer
  // matches in OnSize, and the page is kept rather than exchanged for other content.
  std::optional<FileStamp> stamp = ReadFileStamp(path);
  RenderedPage page = LoadPage(path, width, height);
  // The transition starts with its first frame, after the page has been laid out.
  const double now = clock_();
  // pageExit_ still belongs to the page being left; it must be used here before the new page's
  // exit replaces it.
  player_.ShowPage(std::move(page.frame), pageExit_, now);
  pageExit_ = page.exit;
  pagePath_ = path;
  pageStamp_ = stamp;
  layoutWidth_ = width;
  layoutHeight_ = height;
  PresentFrame(now);
  UpdateFrameTimer(now);
}

void WebBrowserControl::ShowFrame(Frame page, const TransitionPlayer::Transition& transition) {
  if (!window_) throw std::runtime_error("the page view window no longer exists");
  // The chosen transition, stated so that this player picks exactly it again.
  const ExitTransition leaving{transition.kind, transition.duration, transition.pattern};
  // Passes on the other view's start instead of this control's own time, so both are equally far
  // into the pattern at the same clock reading.
  player_.ShowPage(std::move(page), leaving, transition.start);
  pageExit_ = ExitTransition{};
  // With no path, OnSize never loads a file over this frame; a new size just presents it again.
  pagePath_.clear();
  pageStamp_.reset();
  layoutWidth_ = ViewportWidth();
  layoutHeight_ = ViewportHeight();
  const double now = clock_();
  PresentFrame(now);
  UpdateFrameTimer(now);
}

void WebBrowserControl::ReplaceFrame(Frame page) {
  if (!window_) return;
  player_.ReplacePage(std::move(page));
  layoutWidth_ = ViewportWidth();
  layoutHeight_ = ViewportHeight();
  const double now = clock_();
  PresentFrame(now);
  UpdateFrameTimer(now);
}

bool WebBrowserControl::Visible() const {
  // Reads the window's own style bit, so a hidden parent does not make this false, as it would
  // with IsWindowVisible.
  return window_ && (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void WebBrowserControl::SetVisible(bool visible) {
  if (window_) ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

void WebBrowserControl::SetBounds(int left, int top, int width, int height) {
  if (window_) MoveWindow(window_, left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

RECT WebBrowserControl::BoundsInParent() const {
  RECT bounds{};
  if (!window_) return bounds;
  GetWindowRect(window_, &bounds);
  // The rectangle is converted as two points: a left edge at screen x 300 becomes 200 when the
  // parent's client area starts at 100.
  MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

int WebBrowserControl::Left() const { return BoundsInParent().left; }
int WebBrowserControl::Top() const { return BoundsInParent().top; }

int WebBrowserControl::Width() const {
  const RECT bounds = BoundsInParent();
  return bounds.right - bounds.left;
}

int WebBrowserControl::Height() const {
  const RECT bounds = BoundsInParent();
  return bounds.bottom - bounds.top;
}

int WebBrowserControl::ViewportWidth() const {
  // With an inset of 2 and a 17-pixel scroll bar, a width of 640 leaves 619; a control too small
  // for both still gets 1.
  return std::max(1, Width() - 2 * kPageInset - GetSystemMetrics(SM_CXVSCROLL));
}

int WebBrowserControl::ViewportHeight() const {
  return std::max(1, Height() - 2 * kPageInset - GetSystemMetrics(SM_CYHSCROLL));
}

bool WebBrowserControl::Animating() const { return frameTimerRunning_ && player_.Animating(clock_()); }

void WebBrowserControl::OnSize() {
  RECT client{};
  GetClientRect(window_, &client);
  const double now = clock_();
  try {
    buffer_.Resize(client.right, client.bottom);
  } catch (const std::exception&) {
    buffer_.Resize(0, 0);  // nothing to paint from; the window keeps what it shows
    return;
  }
  const int width = ViewportWidth();
  const int height = ViewportHeight();
  if (!pagePath_.empty() && (width != layoutWidth_ || height != layoutHeight_)) {
    // Once the show has rewritten or removed the page file, reading it again would show another
    // page: the page then stays as laid out before, cut off or bordered with black.
    bool laidOut = false;
    // Two empty optionals compare equal, so the first test keeps a page without a stamp from
    // passing as unchanged.
    if (pageStamp_ && ReadFileStamp(pagePath_) == pageStamp_) {
      try {
        RenderedPage page = LoadPage(pagePath_, width, height);
        player_.ReplacePage(std::move(page.frame));
        layoutWidth_ = width;
        layoutHeight_ = height;
        laidOut = true;
      } catch (const std::exception&) {
        // out of memory for the new size: as if the file had changed
      }
    }
    // The layout size stays that of the kept page: laid out at 619 and now at 700, it is checked
    // against its file again on the next resize, but not if the width returns to 619 with the
    // height unchanged.
    if (!laidOut) player_.ReplacePage(Frame(player_.Page()));
  }
  PresentFrame(now);
  UpdateFrameTimer(now);
}

void WebBrowserControl::OnFrameTimer() {
  const double now = clock_();
  try {
    PresentFrame(now);
  } catch (const std::exception&) {
    // Out of memory for a transition frame: cut to the page rather than freeze half-way.
    player_.ReplacePage(Frame(player_.Page()));
    PresentFrame(now);
  }
  // Paints now instead of waiting for the message queue to run empty, so the listener hears of
  // this frame before the timer is updated.
  UpdateWindow(window_);
  // Uses the moment just drawn, not a new reading: the timer stops only after a frame from beyond
  // the transition's end has been presented.
  UpdateFrameTimer(now);
}

void WebBrowserControl::OnPaint() {
  const ui::PaintDC paint(window_);
  buffer_.Blit(paint.get(), paint.Area());
  if (framePending_) {
    // Cleared before the listener runs, so a frame the listener itself presents stays pending for
    // the next paint. Repaints of an uncovered window find it false and report nothing.
    framePending_ = false;
    if (frameListener_) frameListener_(framePendingTime_);
  }
}

void WebBrowserControl::PresentFrame(double now) {
  buffer_.Draw(player_.FrameAt(now), kPageInset, kPageInset);
  framePending_ = true;
  framePendingTime_ = now;
  // Several frames presented before one paint merge into it, and the listener gets the last one's
  // time.
  InvalidateRect(window_, nullptr, FALSE);
}

void WebBrowserControl::UpdateFrameTimer(double now) {
  // When the timer already runs and is still wanted, neither branch applies and its beat goes on
  // undisturbed.
  const bool wanted = window_ && player_.Animating(now);
  if (wanted && !frameTimerRunning_) {
    if (!SetTimer(window_, kFrameTimer, kFrameIntervalMs, nullptr)) {
      // Without frames the transition would hang at its first one: show the page at once.
      player_.ReplacePage(Frame(player_.Page()));
      PresentFrame(now);
      return;
    }
    frameTimerRunning_ = true;
    timerResolution_.emplace();
  } else if (!wanted && frameTimerRunning_) {
    KillTimer(window_, kFrameTimer);
    frameTimerRunning_ = false;
    timerResolution_.reset();
  }
}

}  // namespace page_engine
