#include "host_window.h"

#include <stdexcept>

#include "ui/dib_section.h"
#include "ui/win_handles.h"

namespace page_engine_test {

namespace {
constexpr wchar_t kClass[] = L"DuskmeadowPageViewTestHost";
}  // namespace

HostWindow::HostWindow(int width, int height) : width_(width), height_(height) {
  static const ATOM atom = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClass;
    return RegisterClassExW(&windowClass);
  }();
  if (!atom) throw std::runtime_error("cannot register the test host's class");
  window_ = CreateWindowExW(WS_EX_TOPMOST, kClass, L"page view test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            width, height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("cannot create the test host window");
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  PumpFor(50);
}

HostWindow::~HostWindow() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

LRESULT CALLBACK HostWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == WM_KEYDOWN) ++self->keyDowns_;
  return DefWindowProcW(window, message, wParam, lParam);
}

void PlaceLikeTheSlideshow(page_engine::WebBrowser& browser, int windowWidth, int windowHeight) {
  browser.SetBounds(-2, -2, windowWidth + GetSystemMetrics(SM_CXHSCROLL) + 4,
                    windowHeight + GetSystemMetrics(SM_CYVSCROLL) + 4);
  if (browser.ClientWidth() < 700) browser.SetClientWidth(700);
}

void PumpFor(int milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeoutMilliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(deadline - now < 5 ? deadline - now : 5), QS_ALLINPUT);
  }
}

page_engine::Frame CaptureScreen(int left, int top, int width, int height) {
  page_engine::Frame frame(width, height);
  const ui::WindowDC screen(nullptr);
  const ui::UniqueMemoryDC memory(CreateCompatibleDC(screen.get()));
  const ui::DibSection dib = ui::CreateTopDownDib(width, height, 32);
  if (!dib || !memory) throw std::runtime_error("cannot make a capture bitmap");
  {
    const ui::SelectedObject selection(memory.get(), dib.bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), left, top, SRCCOPY)) {
      throw std::runtime_error("cannot read the screen");
    }
  }
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(dib.bits);
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = pixels[i] & 0x00FFFFFF;
  return frame;
}

}  // namespace page_engine_test
